// The main window's notices: what a drained notice does, from a box or a toast to marking the
// connection established or lost, refreshing the pages and restarting the program.
#include "mainwindow.h"

#include "actiontarget.h"
#include "globals.h"
#include "livepage.h"
#include "noticedrain.h"
#include "noticetext.h"
#include "toast.h"
#include "ui_mainwindow.h"

#include <QMessageBox>

// The drain calls back into the window through these handlers: each drained notice goes to
// handleEvent, a count of dropped ones goes to showDroppedNotices, and a silent driver ends the
// connection. This must run before events() or the info timer is used, since both go through
// noticeDrain.
void MainWindow::buildNoticeDrain()
{
    NoticeDrain::Handlers handlers;
    handlers.linkRuns = [this] { return !stopped; };
    handlers.show = [this](const Event& event) { handleEvent(event); };
    handlers.showDropped = [this](int count) { showDroppedNotices(count); };
    handlers.driverSilent = [this] { endConnection(tr("No answer from driver")); };
    noticeDrain = new NoticeDrain(handlers, this);
}

// This is valid only once buildNoticeDrain has made noticeDrain.
EventQueue& MainWindow::events()
{
    return noticeDrain->queue();
}

bool MainWindow::infoTimerPending() const
{
    return noticeDrain->tickPending();
}

void MainWindow::on_infoTimer()
{
    noticeDrain->drain();
}

void MainWindow::handleEvent(const Event& event)
{
    // A notice received several times is shown once with its count, e.g. repeats 3 adds "(received
    // 3 times)".
    QString text = NoticeText::forBox(QString::fromStdString(event.text));
    if (event.repeats > 1)
        text += tr("\n(received %1 times)").arg(event.repeats);
    switch (event.type) {
    case Event::Information:
        QMessageBox::information(this, tr("Information"), text, QMessageBox::Ok);
        break;
    case Event::Warning:
        QMessageBox::warning(this, tr("Warning"), text, QMessageBox::Ok);
        break;
    case Event::Error:
        QMessageBox::critical(this, tr("Information"), text, QMessageBox::Ok);
        break;
    // A fatal notice shows its own box and then ends the connection, which shows a second box and
    // asks whether to try again.
    case Event::Fatal:
        QMessageBox::critical(this, tr("Error"), text, QMessageBox::Ok);
        endConnection(text);
        break;
    case Event::Connected:
        showConnected(text);
        break;
    case Event::ConnectionLost:
        endConnection(text);
        break;
    case Event::Update:
        updateTabs();
        break;
    case Event::Restart:
        restart();
        break;
    case Event::Message:
        showToast(tr("Message"), text);
        break;
    // Types without a case are dropped silently.
    default:
        break;
    }
}

void MainWindow::showDroppedNotices(int count)
{
    QMessageBox::warning(this, tr("Warning"), tr("%1 further notices were not shown").arg(count), QMessageBox::Ok);
}

void MainWindow::showConnected(const QString& text)
{
    livePage->showUnitAddress(*currentNCB);
    ui->actionConnectDriver->setEnabled(true);
    ui->actionConnectDriver->setText(tr("Disconnect Driver"));
    const ActionTarget connected(pageContext);
    showToast(tr("Connection established"), text);
    // A link started while the toast was open is not connected yet: its requests stay blocked.
    if (!connected.sameLink())
        return;
    // updateTabs returns at once while requestPending is set, so clearing it first lets the pages
    // load for the new link.
    requestPending.store(false);
    updateTabs();
}

void MainWindow::showToast(const QString& title, const QString& text)
{
    // exec blocks in its own event loop until the toast is closed.
    Toast toast(QMessageBox::Information, title, text, QMessageBox::Close, this,
                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    toast.exec();
}

// The link is stopped before the box, so nothing queued behind the notice is shown.
void MainWindow::endConnection(const QString& text)
{
    stop();
    QMessageBox::critical(this, tr("Connection lost"), text, QMessageBox::Ok);
    // Yes starts a new link; No leaves the link stopped.
    if (QMessageBox::question(this, tr("Enquiry"), tr("Try again?"), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        start();
}

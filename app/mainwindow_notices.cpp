// The main window's notices: the drain of its event queue, which shows the boxes and toasts, marks
// the connection established or lost, refreshes the pages and restarts the program.
#include "mainwindow.h"

#include "actiontarget.h"
#include "driver.h"
#include "globals.h"
#include "noticetext.h"
#include "toast.h"
#include "ui_mainwindow.h"

#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTimer>

void MainWindow::restartInfoTimer(int intervalMs)
{
    infoTimer->start(intervalMs);
}

bool MainWindow::infoTimerPending() const
{
    return infoTimer->isActive();
}

void MainWindow::on_infoTimer()
{
    // A box of a drain runs a nested event loop: ticks inside it leave the notices to that
    // drain, so that one box is open at a time and the stack does not grow with the notices.
    if (draining)
        return;
    {
        const QScopedValueRollback<bool> drain(draining, true);
        drainEvents();
    }
    // Notices that came while the drain's last box was open had their ticks skipped.
    if (!eventQueue.empty() && !infoTimerPending())
        restartInfoTimer(0);
}

void MainWindow::drainEvents()
{
    if (eventQueue.empty()) {
        // A running drain took the events of the last send: the driver did answer.
        if (!eventQueue.drainedSinceLastSend())
            endConnection(tr("No answer from driver"));
        return;
    }
    while (!eventQueue.empty()) {
        const Event event = eventQueue.next();
        // A box before it may have ended that link and "Try again?" started a new one.
        const bool linkGone = event.link != 0 && event.link != Driver::linksMade();
        if (!stopped && !linkGone)
            handleEvent(event);
    }
    const int dropped = eventQueue.takeDropped();
    if (dropped > 0 && !stopped)
        QMessageBox::warning(this, tr("Warning"), tr("%1 further notices were not shown").arg(dropped),
                             QMessageBox::Ok);
}

void MainWindow::handleEvent(const Event& event)
{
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
    default:
        break;
    }
}

void MainWindow::showConnected(const QString& text)
{
    ui->liveIP1->setText(QString::asprintf("%03d", currentNCB->ip[0]));
    ui->liveIP2->setText(QString::asprintf("%03d", currentNCB->ip[1]));
    ui->actionConnectDriver->setEnabled(true);
    ui->actionConnectDriver->setText(tr("Disconnect Driver"));
    const ActionTarget connected(*this);
    showToast(tr("Connection established"), text);
    // A link started while the toast was open is not connected yet: its requests stay blocked.
    if (!connected.sameLink())
        return;
    requestPending.store(false);
    updateTabs();
}

void MainWindow::showToast(const QString& title, const QString& text)
{
    Toast toast(QMessageBox::Information, title, text, QMessageBox::Close, this,
                Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    toast.exec();
}

// The link is stopped before the box, so nothing queued behind the notice is shown.
void MainWindow::endConnection(const QString& text)
{
    stop();
    QMessageBox::critical(this, tr("Connection lost"), text, QMessageBox::Ok);
    if (QMessageBox::question(this, tr("Enquiry"), tr("Try again?"), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        start();
}

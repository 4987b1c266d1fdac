#include "io_dialog.h"

#include "driver.h"
#include "driverid.h"
#include "driverprotocol.h"
#include "globals.h"
#include "ncb.h"
#include "ui_io_dialog.h"
#include "userinputblocker.h"

#include <QEventLoop>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {

// Read once: the file holds several images, and decoding them all for every request was a good
// part of what a request dialog cost.
const QIcon& windowIconOfRequests()
{
    static const QIcon icon(QStringLiteral(":/res/VELTO.ico"));
    return icon;
}

} // namespace

IO_Dialog::IO_Dialog(QWidget* parent, Driver* driver, const QUuid* id)
    : QDialog(parent), ui(new Ui_IO_Dialog), driver(driver), id(id ? *id : QUuid::createUuid())
{
    ui->setupUi(this);
    setWindowIcon(windowIconOfRequests());
    setModal(true);
    // Laid out before the native window exists, the size limits go with it when it is made instead
    // of being sent to the window system after it at every show.
    ensurePolished();
    layout()->activate();
}

IO_Dialog::~IO_Dialog()
{
    delete ui;
}

void IO_Dialog::setTitle(QString title)
{
    setWindowTitle(title);
}

int IO_Dialog::transmit(QJsonObject& request, int timeoutMs)
{
    if (requestPending) {
        QMessageBox::warning(this, tr("Warning"), tr("System busy, try again later"), QMessageBox::Ok);
        return 0;
    }
    // A link whose child does not run can never answer, so there is nothing to wait for.
    if (!driver || !driver->isRunning() || currentNCB->channel < 0)
        return 0;

    requestPending = true;
    const unsigned linksBefore = Driver::linksMade();
    ended = false;
    connectLink();
    request.insert(QStringLiteral("id"), id.toString());
    if (!request.contains(QStringLiteral("ch")))
        request.insert(QStringLiteral("ch"), currentNCB->channel);
    channel = request.value(QStringLiteral("ch")).toInt(currentNCB->channel);
    response = QJsonDocument(QJsonObject());
    driver->send(request);

    // Frames decoded while the request was written may already have ended the transaction.
    int result = this->result();
    if (!ended) {
        startTimeout(timeoutMs);
        waitBeforeShowing();
        result = ended ? this->result() : exec();
    }
    if (timeoutTimer)
        timeoutTimer->stop();
    disconnectLink();
    // A link made while the dialog ran keeps its requests blocked until it is connected.
    if (Driver::linksMade() == linksBefore)
        requestPending = false;
    return result;
}

// A reply that comes at once ended the transaction while its dialog only flashed, and every
// show and hide made Qt look through all widgets of the program. The dialog therefore shows only
// when the reply takes longer; until then the user's input is dropped as the dialog would drop it.
void IO_Dialog::waitBeforeShowing()
{
    const UserInputBlocker blocker;
    QEventLoop waiting;
    QTimer showTimer;
    showTimer.setSingleShot(true);
    connect(&showTimer, &QTimer::timeout, &waiting, &QEventLoop::quit);
    connect(this, &QDialog::finished, &waiting, &QEventLoop::quit);
    showTimer.start(showDelayMs);
    waiting.exec();
}

void IO_Dialog::connectLink()
{
    linkConnections = {
        connect(driver, &Driver::receive, this, &IO_Dialog::receive_slot),
        connect(driver, &Driver::error, this, &IO_Dialog::error_slot),
        connect(driver, &Driver::progress, this, &IO_Dialog::progress_slot),
        connect(driver, &QObject::destroyed, this, &IO_Dialog::onLinkDestroyed),
    };
}

void IO_Dialog::disconnectLink()
{
    for (const QMetaObject::Connection& connection : linkConnections)
        disconnect(connection);
    linkConnections.clear();
}

void IO_Dialog::startTimeout(int timeoutMs)
{
    if (timeoutMs <= 0)
        return;
    if (!timeoutTimer) {
        timeoutTimer = new QTimer(this);
        timeoutTimer->setSingleShot(true);
        connect(timeoutTimer, &QTimer::timeout, this, &IO_Dialog::timeout_slot);
    }
    timeoutTimer->start(timeoutMs);
}

void IO_Dialog::receive_slot(QJsonObject reply)
{
    // Replies to other requests pass by: they neither end this transaction nor free the link.
    if (!ended && QUuid(reply.value(QLatin1String("id")).toString()) == id) {
        requestPending = false;
        response = QJsonDocument(reply);
        if (reply.contains(QLatin1String("result")))
            accept();
        else
            reject();
    }
    activateWindow();
}

void IO_Dialog::error_slot(QString message, QString id)
{
    Q_UNUSED(message)
    // The late exception of a request cancelled before ends nothing but that request.
    if (isOtherRequest(id))
        return;
    requestPending = false;
    reject();
    activateWindow();
}

// Errors of the link itself, and exceptions that name no request, end every transaction.
bool IO_Dialog::isOtherRequest(const QString& errorId) const
{
    const QUuid named(errorId);
    return !named.isNull() && named != id && named != Driver_ID;
}

void IO_Dialog::progress_slot(int percent)
{
    ui->progressBar->setValue(percent);
    activateWindow();
}

// The timer is single-shot: it is idle again until the next request starts it.
void IO_Dialog::timeout_slot()
{
    reject();
}

void IO_Dialog::onLinkDestroyed()
{
    // No reply can come any more; the link is gone, so no "cancel" either.
    reject();
}

void IO_Dialog::done(int r)
{
    if (ended)
        return;
    ended = true;
    if (requestPending && driver && currentNCB->channel >= 0)
        driver->send(QJsonObject{{QStringLiteral("cmd"), QLatin1String(DriverProtocol::Cmd::cancel)},
                                 {QStringLiteral("id"), id.toString()},
                                 {QStringLiteral("ch"), channel}});
    QDialog::done(r);
}

void IO_Dialog::showEvent(QShowEvent* event)
{
    // Only where Qt itself would centre the dialog.
    const bool centred = !event->spontaneous() && !testAttribute(Qt::WA_Moved);
    const Placement placement = placementNow();
    if (centred && placement == lastPlacement())
        move(lastPlacement().position);
    QDialog::showEvent(event);
    if (centred) {
        lastPlacement() = placement;
        lastPlacement().position = pos();
    }
    if (!activateTimer) {
        activateTimer = new QTimer(this);
        activateTimer->setInterval(500);
        connect(activateTimer, &QTimer::timeout, this, &QWidget::activateWindow);
    }
    activateTimer->start();
}

// Qt centres a dialog over its window by looking at every widget of the program first, which in a
// city means thousands of tool-bar buttons per request. Where the window, the dialog and the
// screen are as they were at the last request, the dialog goes where Qt put it then.
IO_Dialog::Placement IO_Dialog::placementNow() const
{
    Placement placement;
    if (const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr)
        placement.window = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    placement.size = size();
    if (const QScreen* shown = screen())
        placement.screen = shown->availableGeometry();
    return placement;
}

IO_Dialog::Placement& IO_Dialog::lastPlacement()
{
    static Placement last;
    return last;
}

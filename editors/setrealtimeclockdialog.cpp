/*
 * Runs a small polling cycle over the driver link. exec connects to the driver, and showEvent
 * starts the first reading after a short pause. Each reply to a reading shows the unit's clock and
 * schedules the next reading, while the reply to a setting reports whether the unit accepted it.
 * The state field is shared by the timer, the set button, the replies and closing, and each of
 * them acts only in the states it expects. Every request carries a fresh id and only the reply
 * with the awaited id is taken; exec drops that id and all connections when it returns.
 */
#include "setrealtimeclockdialog.h"

#include "clocktext.h"
#include "driver.h"
#include "driverprotocol.h"
#include "globals.h"
#include "mainwindow.h"
#include "ui_setrealtimeclockdialog.h"

#include <QCloseEvent>
#include <QDebug>
#include <QIcon>
#include <QMessageBox>
#include <QShowEvent>
#include <QTimer>

namespace {

// The command names are formed once, so the requests and the check in endAwaiting compare the same
// texts.
const QString readCommand = QLatin1String(DriverProtocol::Cmd::getRTC);
const QString writeCommand = QLatin1String(DriverProtocol::Cmd::setRTC);

} // namespace

SetRealtimeClockDialog::SetRealtimeClockDialog(MainWindow* mainWindow, Driver* driver)
    : QDialog(mainWindow)
    , ui(new Ui_SetRealtimeClockDialog)
    , driver(driver)
    , timer(new QTimer(this))
    , state(Initial)
{
    ui->setupUi(this);
    setWindowTitle(QObject::tr("Set Realtime Clock"));
    timer->setSingleShot(true);
    // The pauses are lower bounds: a coarse timer may fire a little early.
    timer->setTimerType(Qt::PreciseTimer);
}

SetRealtimeClockDialog::~SetRealtimeClockDialog()
{
    delete timer;
    delete ui;
}

int SetRealtimeClockDialog::exec()
{
    // Reset so that showEvent starts a new reading cycle even when an earlier run of exec ended in
    // another state.
    state = Initial;
    if (!driver || currentNCB->channel < 0)
        return 0;
    // Connected for this run only and dropped after it, so a hidden dialog reacts to no timeout,
    // reply or error.
    connections = {
        connect(timer, &QTimer::timeout, this, &SetRealtimeClockDialog::ncbTimer_timeout),
        connect(driver, &Driver::receive, this, &SetRealtimeClockDialog::driver_receive),
        connect(driver, &Driver::error, this, &SetRealtimeClockDialog::driver_error),
        connect(driver, &QObject::destroyed, this, &SetRealtimeClockDialog::onLinkDestroyed),
    };
    const int result = QDialog::exec();
    timer->stop();
    // Cleared so that a reply arriving after the dialog has ended is not taken by the next run.
    awaitedId = QUuid();
    for (const QMetaObject::Connection& connection : connections)
        disconnect(connection);
    connections.clear();
    return result;
}

void SetRealtimeClockDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (state == Initial)
        toIdle(shortPauseMs);
}

void SetRealtimeClockDialog::closeEvent(QCloseEvent* event)
{
    if (state == Reading || state == SetPending || state == Writing) {
        // The answer is awaited first; a second request closes at once.
        event->ignore();
        state = Closing;
        return;
    }
    QDialog::closeEvent(event);
}

void SetRealtimeClockDialog::ncbTimer_timeout()
{
    // A reading starts only from Idle; a timeout in any other state does nothing.
    if (state == Idle)
        read();
}

void SetRealtimeClockDialog::on_setButton_pressed()
{
    // In Idle no request is out, so the pending reading is cancelled and the time is written at
    // once. During a reading the setting waits for that reading's reply, shown by the running
    // icon. In any other state a press does nothing.
    if (state == Idle) {
        timer->stop();
        write();
    } else if (state == Reading) {
        ui->setButton->setIcon(QIcon(QStringLiteral(":/res/running.ico")));
        state = SetPending;
    }
}

void SetRealtimeClockDialog::read()
{
    send(readCommand, QJsonObject(), Reading);
}

void SetRealtimeClockDialog::write()
{
    send(writeCommand, ClockText::setData(QDateTime::currentDateTime()), Writing);
}

void SetRealtimeClockDialog::send(const QString& cmd, const QJsonObject& data, State awaiting)
{
    if (!driver)
        return;
    // Set before sending: the reply may be decoded while the request is still being written.
    awaitedId = QUuid::createUuid();
    awaitedCommand = cmd;
    state = awaiting;
    // E.g. {"cmd": <getRTC>, "ch": 2, "id": "{…}"}; a reading has no data, so it has no "data"
    // member.
    QJsonObject request{{"cmd", cmd}, {"ch", currentNCB->channel}, {"id", awaitedId.toString()}};
    if (!data.isEmpty())
        request.insert(QStringLiteral("data"), data);
    driver->send(request);
}

bool SetRealtimeClockDialog::awaits(const QString& id) const
{
    // The null check stops an id that does not parse, which gives a null QUuid, from matching
    // while nothing is awaited.
    return !awaitedId.isNull() && QUuid(id) == awaitedId;
}

bool SetRealtimeClockDialog::endAwaiting()
{
    timer->stop();
    awaitedId = QUuid();
    // awaitedCommand is left as it is; only the cleared id marks that nothing is awaited.
    return awaitedCommand == writeCommand;
}

void SetRealtimeClockDialog::toIdle(int pauseMs)
{
    // The pause is timed from Idle, so a press of the set button during it cancels the reading and
    // writes instead.
    state = Idle;
    timer->start(pauseMs);
}

void SetRealtimeClockDialog::driver_receive(QJsonObject response)
{
    // Replies to other requests of the link are none of this dialog's business.
    if (!awaits(response.value(QLatin1String("id")).toString()))
        return;
    if (endAwaiting()) {
        // Its box runs a loop, which must not wait beneath the driver's signal.
        const bool accepted = response.contains(QLatin1String("result"));
        QMetaObject::invokeMethod(
            this,
            [this, accepted] {
                // An error or the end of the link may have closed the dialog meanwhile.
                if (isVisible())
                    afterSet(accepted);
            },
            Qt::QueuedConnection);
        return;
    }
    // A reading's reply shows the unit's clock even when a close or a setting was requested
    // meanwhile. The pending close or setting then runs; without one, the next reading follows
    // after the poll interval.
    read_result(response);
    if (state == Closing)
        close();
    else if (state == SetPending)
        write();
    else
        toIdle(pollIntervalMs);
}

void SetRealtimeClockDialog::afterSet(bool accepted)
{
    ui->setButton->setIcon(QIcon(QStringLiteral(":/res/start.ico")));
    // A reply without a "result" counts as refused.
    if (!accepted)
        QMessageBox::critical(this, windowTitle(), tr("The NCB refused the new time"), QMessageBox::Ok);
    // After a setting the next reading comes after the short pause, so the new time appears soon.
    if (state == Closing)
        close();
    else
        toIdle(shortPauseMs);
}

// Whatever request the error is for, and the link's own failures alike: the main window tells
// the user.
void SetRealtimeClockDialog::driver_error(QString message, QString)
{
    qDebug() << "Realtime clock:" << message;
    // Rejecting ends QDialog::exec, which then drops the connections and the awaited id.
    reject();
}

void SetRealtimeClockDialog::onLinkDestroyed()
{
    // Without the driver no reply could end a pending request, so the dialog ends.
    reject();
}

void SetRealtimeClockDialog::read_result(const QJsonObject& reply)
{
    const QJsonValue result = reply.value(QLatin1String("result"));
    // A reply without a result object leaves both fields as they were.
    if (!result.isObject())
        return;
    ui->ncbField->setText(ClockText::ncbLine(result.toObject()));
    // The computer's time is renewed with each reading, so both lines show about the same moment.
    display_computer_time();
}

void SetRealtimeClockDialog::display_computer_time()
{
    ui->computerField->setText(ClockText::computerLine(QDateTime::currentDateTime()));
}

QString SetRealtimeClockDialog::getDayName(int index)
{
    // QT_TR_NOOP only marks the names for translation; tr translates them at call time in this
    // class's context.
    static const char* const day_names[] = {
        QT_TR_NOOP("Monday"), QT_TR_NOOP("Tuesday"),  QT_TR_NOOP("Wednesday"), QT_TR_NOOP("Thursday"),
        QT_TR_NOOP("Friday"), QT_TR_NOOP("Saturday"), QT_TR_NOOP("Sunday"),
    };
    if (index < 0 || index > 6)
        return QStringLiteral("???");
    return tr(day_names[index]);
}

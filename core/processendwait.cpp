#include "processendwait.h"

#include "terminationsignal.h"
#include "userinputblocker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <limits>

bool ProcessEndWait::until(QProcess& process, const QDeadlineTimer& deadline, int graceMs)
{
    const UserInputBlocker blocker;
    QDeadlineTimer endBy = deadline;
    bool endRequested = false;
    // Wakes the wait at the deadline; the child's end and the request to end wake it themselves.
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    while (process.state() != QProcess::NotRunning && !endBy.hasExpired()) {
        if (!endRequested && TerminationSignal::arrived()) {
            endRequested = true;
            endBy = std::min(endBy, QDeadlineTimer(graceMs));
            deadlineTimer.stop();
        }
        // Started again after it fired: it may fire a little before the deadline.
        if (!endBy.isForever() && !deadlineTimer.isActive())
            deadlineTimer.start(int(std::min<qint64>(endBy.remainingTime(), std::numeric_limits<int>::max())));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return process.state() == QProcess::NotRunning;
}

#include "programwait.h"

#include "processendwait.h"
#include "userinputblocker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>

namespace {

// As long as the driver gets after "quit": the editor writes its changes when asked to end.
constexpr int endWaitMs = 30000;
// Asked to end from outside, this program ends within a second or two whatever the editor does:
// a sound one has written its changes by then.
constexpr int endRequestGraceMs = 1000;
// A killed process is gone at once; this only bounds the wait for the system to report it.
constexpr int killWaitMs = 1000;

} // namespace

void ProgramWait::run(const QString& program, const QStringList& arguments)
{
    ProgramWait blocker;
    QEventLoop loop;
    QProcess process;
    // The other program's messages reach the terminal as they would from a plain start.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    bool ended = false;
    const auto end = [&] {
        ended = true;
        // Lifted at once: a box opened meanwhile must be answerable before the loop returns.
        QCoreApplication::instance()->removeEventFilter(&blocker);
        loop.quit();
    };
    connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, end);
    connect(&process, &QProcess::errorOccurred, &loop, [end](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end();
    });
    QCoreApplication::instance()->installEventFilter(&blocker);
    process.start(program, arguments);
    if (!ended)
        loop.exec();
    QCoreApplication::instance()->removeEventFilter(&blocker);
    if (process.state() == QProcess::NotRunning)
        return;
    // The loop ended because this program is ending.
    process.terminate();
    if (ProcessEndWait::until(process, QDeadlineTimer(endWaitMs), endRequestGraceMs))
        return;
    process.kill();
    ProcessEndWait::until(process, QDeadlineTimer(killWaitMs), killWaitMs);
}

bool ProgramWait::eventFilter(QObject* watched, QEvent* event)
{
    if (UserInputBlocker::isUserInput(event->type()))
        return true;
    // A close that the program asks for itself (an end request) still goes through.
    if (event->type() == QEvent::Close && event->spontaneous())
        return true;
    return QObject::eventFilter(watched, event);
}

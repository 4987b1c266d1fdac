#include "noticedrain.h"

#include "driver.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <utility>

NoticeDrain::NoticeDrain(Handlers handlers, QObject* parent)
    : QObject(parent)
    , handlers(std::move(handlers))
    , timer(new QTimer(this))
    , events(this)
{
    timer->setObjectName(QStringLiteral("infoTimer"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &NoticeDrain::drain);
}

void NoticeDrain::restartTimer(int intervalMs)
{
    timer->start(intervalMs);
}

bool NoticeDrain::tickPending() const
{
    return timer->isActive();
}

void NoticeDrain::stop()
{
    timer->stop();
}

void NoticeDrain::drain()
{
    // A box of a drain runs a nested event loop: ticks inside it leave the notices to that
    // drain, so that one box is open at a time and the stack does not grow with the notices.
    if (draining)
        return;
    {
        const QScopedValueRollback<bool> running(draining, true);
        showQueued();
    }
    // Notices that came while the drain's last box was open had their ticks skipped.
    if (!events.empty() && !tickPending())
        restartTimer(0);
}

void NoticeDrain::showQueued()
{
    if (events.empty()) {
        // A running drain took the events of the last send: the driver did answer.
        if (!events.drainedSinceLastSend())
            handlers.driverSilent();
        return;
    }
    while (!events.empty()) {
        const Event event = events.next();
        // A box before it may have ended that link and "Try again?" started a new one.
        const bool linkGone = event.link != 0 && event.link != Driver::linksMade();
        if (handlers.linkRuns() && !linkGone)
            handlers.show(event);
    }
    const int dropped = events.takeDropped();
    if (dropped > 0 && handlers.linkRuns())
        handlers.showDropped(dropped);
}

/*
 * Watches a window until the first expose event that finds it exposed, then stops watching, emits
 * exposed from a queued call and deletes itself.
 */
#include "firstexposesignaler.h"

#include <QEvent>
#include <QWindow>

FirstExposeSignaler::FirstExposeSignaler(QWindow* window)
    : QObject(window)
{
    window->installEventFilter(this);
}

bool FirstExposeSignaler::eventFilter(QObject* watched, QEvent* event)
{
    // Expose events of a window not yet exposed are passed on and keep the filter in place.
    if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
        return false;
    watched->removeEventFilter(this);
    // Once the window has handled the expose itself.
    QMetaObject::invokeMethod(
        this,
        [this] {
            emit exposed();
            deleteLater();
        },
        Qt::QueuedConnection);
    // Never consumed, so the window still handles the expose itself.
    return false;
}

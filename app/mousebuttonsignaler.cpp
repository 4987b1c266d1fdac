/*
 * Re-emits the press, release and double-click events of watched widgets as one signal; returning
 * false lets each widget still handle them.
 */
#include "mousebuttonsignaler.h"

#include <QMouseEvent>
#include <QWidget>

bool MouseButtonSignaler::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (watched->isWidgetType())
            emit mouseButtonEvent(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return false;
}

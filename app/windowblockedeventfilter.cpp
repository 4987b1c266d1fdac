/*
 * Swallows only window block and unblock events; every other event passes on.
 */
#include "windowblockedeventfilter.h"

#include <QEvent>

WindowBlockedEventFilter::WindowBlockedEventFilter(QObject* parent)
    : QObject(parent)
{
}

bool WindowBlockedEventFilter::eventFilter(QObject*, QEvent* event)
{
    // Returning true stops the event here.
    return event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked;
}

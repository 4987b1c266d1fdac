/*
 * An event filter that swallows WindowBlocked and WindowUnblocked events and passes every other
 * event on.
 */
#include "blockednewsfilter.h"

#include <QEvent>

BlockedNewsFilter::BlockedNewsFilter(QObject* parent)
    : QObject(parent)
{
}

bool BlockedNewsFilter::eventFilter(QObject*, QEvent* event)
{
    return event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked;
}

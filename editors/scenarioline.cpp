/*
 * Recomputes the base bounding rectangle only when the line or pen differ from those last cached.
 */
#include "scenarioline.h"

QRectF ScenarioLine::boundingRect() const
{
    if (!boundsKnown || boundsLine != line() || boundsPen != pen()) {
        boundsLine = line();
        boundsPen = pen();
        bounds = QGraphicsLineItem::boundingRect();
        boundsKnown = true;
    }
    return bounds;
}

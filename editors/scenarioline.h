#pragma once

#include <QGraphicsLineItem>
#include <QPen>

// A marker or level line of the scenario graph. The toolkit strokes a wide line's outline anew
// for every question about its bounds, and a repaint asks that of every line of the day; the
// answer is kept here until the line or its pen changes.
class ScenarioLine : public QGraphicsLineItem
{
public:
    using QGraphicsLineItem::QGraphicsLineItem;

    QRectF boundingRect() const override;

private:
    mutable QLineF boundsLine;
    mutable QPen boundsPen;
    mutable QRectF bounds;
    mutable bool boundsKnown = false;
};

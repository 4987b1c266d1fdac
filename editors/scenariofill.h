#pragma once

#include <QGraphicsPolygonItem>
#include <QPolygonF>
#include <QRectF>

// The scenario graph's fill above the step curve, with its outline. A paint fills only the
// part of the polygon that is exposed, and a change of corners tells the part of the item it
// changed, so that a drag over thousands of points redraws a narrow strip and not the whole
// day: the toolkit itself repaints the whole item for any new polygon.
class ScenarioFill : public QGraphicsPolygonItem
{
public:
    explicit ScenarioFill(const QPolygonF& polygon, QGraphicsItem* parent = nullptr);

    // Puts corners in place of the count corners from first on; returns the part of the item,
    // in its own coordinates, where the fill or its outline may look different now.
    QRectF replaceCorners(int first, int count, const QPolygonF& corners);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

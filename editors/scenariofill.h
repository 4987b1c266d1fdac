#pragma once

#include <QBrush>
#include <QGraphicsItem>
#include <QPen>
#include <QPolygonF>

// The scenario graph's fill above the step curve, with its outline: one odd-even polygon. A
// changed polygon repaints only the stretch of the day where its outline changed, and a paint
// fills only the part of the polygon that is exposed, so a drag over thousands of points
// redraws a narrow strip and not the whole day.
class ScenarioFill : public QGraphicsItem
{
public:
    enum { Type = UserType + 1 };

    explicit ScenarioFill(const QPolygonF& polygon, QGraphicsItem* parent = nullptr);

    const QPolygonF& polygon() const { return outline; }
    void setPolygon(const QPolygonF& polygon);
    void setPen(const QPen& pen);
    void setBrush(const QBrush& brush);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // The x range of the edges in which old and new polygon differ.
    static QRectF changedStretch(const QPolygonF& before, const QPolygonF& after, const QRectF& bounds);

    QPolygonF outline;
    QRectF bounds;
    QPen pen;
    QBrush brush;
};

#include "scenariofill.h"

#include "stripclip.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace {

// Beyond the exposed part, in device pixels: the strip's own cut edges stay out of sight.
constexpr double stripMargin = 3;
// The fill is drawn in strips this wide: the cost of a polygon grows faster than its edges.
constexpr int stripPixels = 8;

// The box of the corners [first, last) and of the two next to them: the edges that changed lie
// in it, and so does every point whose fill changed.
QRectF boxAround(const QPolygonF& polygon, int first, int last)
{
    const int n = int(polygon.size());
    QPointF low = polygon.at((first - 1 + n) % n);
    QPointF high = low;
    for (int i = first; i <= last; ++i) {
        const QPointF& corner = polygon.at(i % n);
        low = QPointF(std::min(low.x(), corner.x()), std::min(low.y(), corner.y()));
        high = QPointF(std::max(high.x(), corner.x()), std::max(high.y(), corner.y()));
    }
    return QRectF(low, high);
}

} // namespace

ScenarioFill::ScenarioFill(const QPolygonF& polygon, QGraphicsItem* parent)
    : QGraphicsPolygonItem(polygon, parent)
{
    setFlag(ItemUsesExtendedStyleOption);
}

QRectF ScenarioFill::replaceCorners(int first, int count, const QPolygonF& corners)
{
    const QPolygonF before = polygon();
    if (count == corners.size() && std::equal(corners.cbegin(), corners.cend(), before.cbegin() + first))
        return QRectF();
    QPolygonF after(before.mid(0, first));
    after << corners << before.mid(first + count);
    setPolygon(after);
    return boxAround(before, first, first + count) | boxAround(after, first, first + int(corners.size()));
}

void ScenarioFill::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // Strips are cut on whole pixels of the painter's own coordinates, so that each pixel is
    // filled once: the brush is translucent.
    const QPolygonF outline = polygon();
    const QRectF bounds = boundingRect();
    const QTransform world = painter->worldTransform();
    const QRectF exposed = option->exposedRect.intersected(bounds);
    const QRectF onDevice = world.mapRect(exposed);
    const QTransform back = world.inverted();
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    const QRect deviceBounds = onDevice.toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int x = deviceBounds.left(); x <= deviceBounds.right(); x += stripPixels) {
        const double left = back.map(QPointF(x - stripMargin, 0)).x();
        const double right = back.map(QPointF(x + stripPixels + stripMargin, 0)).x();
        const QPolygonF part = StripClip::clipped(outline, std::min(left, right), std::max(left, right));
        if (part.isEmpty())
            continue;
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->setClipRect(QRect(x, deviceBounds.top(), stripPixels, deviceBounds.height()), Qt::IntersectClip);
        painter->setWorldTransform(world);
        painter->drawPolygon(part, fillRule());
        painter->restore();
    }
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(outline, fillRule());
}

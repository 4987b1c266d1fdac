#include "scenariofill.h"

#include "stripclip.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

// Beyond the exposed part, in device pixels: the strip's own cut edges stay out of sight.
constexpr double stripMargin = 3;
// The fill is drawn in strips this wide: the cost of a polygon grows faster than its edges.
constexpr int stripPixels = 8;
// A stretch of a single x still has to repaint the pixels of its vertical edge.
constexpr double stretchMargin = 1;

} // namespace

ScenarioFill::ScenarioFill(const QPolygonF& polygon, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , outline(polygon)
    , bounds(polygon.boundingRect())
{
    setFlag(ItemUsesExtendedStyleOption);
}

void ScenarioFill::setPolygon(const QPolygonF& polygon)
{
    if (polygon == outline)
        return;
    const QRectF newBounds = polygon.boundingRect();
    if (newBounds != bounds) {
        prepareGeometryChange();
        outline = polygon;
        bounds = newBounds;
        update();
        return;
    }
    const QRectF stretch = changedStretch(outline, polygon, bounds);
    outline = polygon;
    update(stretch);
}

void ScenarioFill::setPen(const QPen& newPen)
{
    pen = newPen;
    update();
}

void ScenarioFill::setBrush(const QBrush& newBrush)
{
    brush = newBrush;
    update();
}

QRectF ScenarioFill::boundingRect() const
{
    return bounds;
}

QRectF ScenarioFill::changedStretch(const QPolygonF& before, const QPolygonF& after, const QRectF& bounds)
{
    const int shorter = int(std::min(before.size(), after.size()));
    int prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    double left = bounds.right();
    double right = bounds.left();
    // The changed vertices and the unchanged ones next to them: their edges changed too.
    for (const QPolygonF* polygon : {&before, &after}) {
        const int n = int(polygon->size());
        if (n == 0)
            continue;
        for (int i = prefix - 1; i <= n - suffix; ++i) {
            const double x = polygon->at((i + n) % n).x();
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return QRectF(left - stretchMargin, bounds.top(), right - left + 2 * stretchMargin, bounds.height());
}

void ScenarioFill::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // Strips are cut on whole pixels of the painter's own coordinates, so that each pixel is
    // filled once: the brush is translucent.
    const QTransform world = painter->worldTransform();
    const QRectF exposed = option->exposedRect.intersected(bounds);
    const QRectF onDevice = world.mapRect(exposed);
    const QTransform back = world.inverted();
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    const QRect deviceBounds = onDevice.toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int x = deviceBounds.left(); x <= deviceBounds.right(); x += stripPixels) {
        const double left = back.map(QPointF(x - stripMargin, 0)).x();
        const double right = back.map(QPointF(x + stripPixels + stripMargin, 0)).x();
        const QPolygonF part = clippedToStrip(outline, std::min(left, right), std::max(left, right));
        if (part.isEmpty())
            continue;
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->setClipRect(QRect(x, deviceBounds.top(), stripPixels, deviceBounds.height()), Qt::IntersectClip);
        painter->setWorldTransform(world);
        painter->drawPolygon(part, Qt::OddEvenFill);
        painter->restore();
    }
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(outline, Qt::OddEvenFill);
}

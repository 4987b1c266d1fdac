/*
 * Clips a polygon to a vertical strip with two Sutherland-Hodgman passes: first it keeps the part
 * right of left, then the part of that result left of right.
 */
#include "stripclip.h"

namespace {

QPointF crossing(const QPointF& from, const QPointF& to, double x)
{
    // This is only reached for an edge with one end on each side, so its ends differ in x and the
    // division never divides by zero. A horizontal edge keeps its y exactly.
    if (from.y() == to.y())
        return QPointF(x, from.y());
    return QPointF(x, from.y() + (to.y() - from.y()) * (x - from.x()) / (to.x() - from.x()));
}

// One step of Sutherland-Hodgman: the part on one side of the vertical at x.
template <typename Inside>
QPolygonF keptSide(const QPolygonF& polygon, double x, Inside inside)
{
    QPolygonF kept;
    const int n = polygon.size();
    for (int i = 0; i < n; ++i) {
        // Edge i runs from the previous vertex, wrapping to the last one for i = 0, so the closing
        // edge is clipped too. An empty polygon gives an empty result.
        const QPointF& from = polygon.at((i + n - 1) % n);
        const QPointF& to = polygon.at(i);
        if (inside(to)) {
            if (!inside(from))
                kept << crossing(from, to, x);
            kept << to;
        } else if (inside(from)) {
            kept << crossing(from, to, x);
        }
    }
    return kept;
}

} // namespace

namespace StripClip {

QPolygonF clipped(const QPolygonF& polygon, double left, double right)
{
    const QPolygonF rightOfLeft = keptSide(polygon, left, [left](const QPointF& p) { return p.x() >= left; });
    return keptSide(rightOfLeft, right, [right](const QPointF& p) { return p.x() <= right; });
}

} // namespace StripClip

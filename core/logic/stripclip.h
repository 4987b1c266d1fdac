#pragma once

#include <QPolygonF>

namespace StripClip {

// The part of a closed polygon between the verticals x = left and x = right. Strictly between
// them it fills exactly as the whole polygon does, odd-even or winding; an edge along an axis
// is cut without rounding.
QPolygonF clipped(const QPolygonF& polygon, double left, double right);

} // namespace StripClip

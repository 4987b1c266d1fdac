/*
 * Builds the two scene items of one knee handle as children of the group's polygon item, so they
 * move with it. They are deleted with the handle only while the owner still has its items.
 */
#include "polygonhandle.h"

#include "group.h"
#include "grouparea.h"
#include "scene.h"

#include <QBrush>
#include <QColor>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QPen>

namespace {
const QColor COLOR("#ffff0000");
const QColor TRANS_COLOR("#00000000");
const QBrush BRUSH(COLOR);
const QBrush TRANS_BRUSH(TRANS_COLOR);
const QPen PEN(BRUSH, 40, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
const QPen TRANS_PEN(TRANS_BRUSH, 40, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
// The disc's rect is a 40 × 40 square centred on the knee, and both pens are 40 wide too.
constexpr double discRadius = 20;
}

PolygonHandle::PolygonHandle(Scene* scene, GroupArea* owner, const QPointF& point, int index)
    : rect(point.x() - discRadius, point.y() - discRadius, 2 * discRadius, 2 * discRadius)
    , scene(scene)
    , owner(owner)
    , index(index)
    , polygonItem(owner->polygonItem)
    , point(point)
{
    Settings::Area& stored = *owner->group->area;
    // Wraps around: with 5 knees, knee 4 links to knee 0, which closes the polygon.
    next = int((unsigned(index) + 1) % stored.knees.size());
    const Settings::Coord2& end = stored.getKnee(unsigned(next));
    const int id = Group::idOf(owner->group->channel, owner->group->index);

    // The transparent 40-wide pen gives the line a wide area around the edge while leaving it
    // unseen.
    edge = scene->addLine(QLineF(point, QPointF(end.x, end.y)), TRANS_PEN);
    edge->setData(0, id);
    edge->setData(1, index);
    edge->setParentItem(polygonItem);

    disc = scene->addEllipse(rect, PEN, BRUSH);
    disc->setData(0, id);
    disc->setData(1, index);
    disc->setParentItem(polygonItem);
}

PolygonHandle::~PolygonHandle()
{
    // When the owner has no items, neither item is deleted here.
    if (!owner->hasItems())
        return;
    delete disc;
    delete edge;
}

/*
 * Builds a group's polygon and its scaled name label in the scene from a stored area, and in edit
 * mode one PolygonHandle per corner; followDisc moves one corner and its two edges as a handle's
 * disc is dragged. The scene owns the items, so the destructor deletes them only while hasItems()
 * shows that neither the scene's end nor a removal of all areas has taken them.
 */
#include "grouparea.h"

#include "group.h"
#include "grouplabel.h"
#include "polygonhandle.h"
#include "scene.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QPen>

namespace {
// The label item is drawn ten times its font's size in scene units.
constexpr double labelScale = 10;

QPolygonF polygonOf(const Settings::Area& area)
{
    QPolygonF polygon;
    polygon.reserve(int(area.knees.size()));
    for (const Settings::Coord2& knee : area.knees)
        polygon << QPointF(knee.x, knee.y);
    return polygon;
}
}

GroupArea::GroupArea(Group* group, Scene* scene, Settings::Area& area)
    : polygon(polygonOf(area))
    , group(group)
    , scene(scene)
    , builtAfterRemovals(scene->areaRemovals())
{
    const int id = Group::idOf(group->channel, group->index);

    polygonItem = scene->addPolygon(polygon);
    // The polygon and its label both carry the group's id under data key 0.
    polygonItem->setData(0, id);
    polygonItem->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemSendsScenePositionChanges);

    label = new GroupLabel(group->getQName(), scene->labelFont, polygonItem);
    label->setPen(scene->labelPen);
    label->setData(0, id);
    label->setPos(area.labelOffset.x, area.labelOffset.y);
    label->setScale(labelScale);
}

GroupArea::~GroupArea()
{
    remHandles();
    if (!hasItems())
        return;
    // The label goes with the polygon, its parent.
    delete polygonItem;
}

bool GroupArea::hasItems() const
{
    // A later count means the scene removed all areas since, and these items went with them.
    return scene && scene->areaRemovals() == builtAfterRemovals;
}

void GroupArea::addHandles()
{
    // A handle's edge runs to the next knee of the stored area, so that area needs a knee.
    if (!handles.empty() || !group->area || group->area->knees.empty())
        return;
    // Handles are built from the corners as they stood at construction, one per index.
    for (int i = 0; i < polygon.size(); ++i)
        handles.push_back(new PolygonHandle(scene, this, polygon.at(i), i));
}

void GroupArea::remHandles()
{
    for (PolygonHandle* handle : handles)
        delete handle;
    handles.clear();
}

PolygonHandle* GroupArea::getPolygonHandle(unsigned i) const
{
    return i < handles.size() ? handles[i] : nullptr;
}

QPointF GroupArea::followDisc(unsigned i)
{
    PolygonHandle* handle = getPolygonHandle(i);
    if (!handle)
        return QPointF();
    // The disc's position is its offset from the corner's point at construction.
    const QPointF corner = handle->point + handle->disc->pos();
    QPolygonF shape = polygonItem->polygon();
    if (int(i) < shape.size())
        shape[int(i)] = corner;
    polygonItem->setPolygon(shape);
    handle->edge->setLine(QLineF(corner, handle->edge->line().p2()));
    // The previous handle's edge ends at corner i, wrapping for the first corner: with 4 handles,
    // i = 0 takes handle 3.
    PolygonHandle* previous = getPolygonHandle(unsigned((i + handles.size() - 1) % handles.size()));
    previous->edge->setLine(QLineF(previous->edge->line().p1(), corner));
    return corner;
}

void GroupArea::setLabelFont(const QFont& font)
{
    label->setFont(font);
}

void GroupArea::setLabelPen(const QPen& pen)
{
    label->setPen(pen);
}

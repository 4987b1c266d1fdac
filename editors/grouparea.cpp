#include "grouparea.h"

#include "group.h"
#include "polygonhandle.h"
#include "scene.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>

namespace {
constexpr double LABEL_SCALE = 10;

QPolygonF polygonOf(const Settings::Area& area)
{
    QPolygonF polygon;
    for (const Settings::Coord2& knee : area.knees)
        polygon << QPointF(knee.x, knee.y);
    return polygon;
}
}

GroupArea::GroupArea(Group* group, Scene* scene, Settings::Area& area)
    : polygon(polygonOf(area))
    , group(group)
    , scene(scene)
{
    const int id = Group::idOf(group->channel, group->index);

    polygonItem = new QGraphicsPolygonItem(polygon, scene->picture);
    polygonItem->setData(0, id);
    polygonItem->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemSendsScenePositionChanges);

    label = scene->addSimpleText(group->getQName(), scene->labelFont);
    label->setPen(QPen(scene->labelColor, 1));
    label->setData(0, id);
    label->setPos(area.labelOffset.x, area.labelOffset.y);
    label->setScale(LABEL_SCALE);
    label->setParentItem(polygonItem);
}

GroupArea::~GroupArea()
{
    remHandles();
    if (!scene)
        return;
    label->setParentItem(nullptr);
    delete label;
    polygonItem->setParentItem(nullptr);
    delete polygonItem;
}

void GroupArea::addHandles()
{
    // A handle's edge runs to the next knee of the stored area, so that area needs a knee.
    if (!handles.empty() || !group->area || group->area->knees.empty())
        return;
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

void GroupArea::setLabelFont(const QFont& font)
{
    label->setFont(font);
}

void GroupArea::setLabelColor(const QColor& color)
{
    label->setPen(QPen(color, 1));
}

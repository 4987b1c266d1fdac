// The points of a group's area as they are stored and as its items show them, to compare the two.
#pragma once

#include "grouparea.h"
#include "settings.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QList>
#include <QPointF>

// The knees of the stored area, then its label point; empty without area.
inline QList<QPointF> storedPoints(const Settings::Area* area)
{
    QList<QPointF> points;
    if (area == nullptr)
        return points;
    for (const Settings::Coord2& knee : area->knees)
        points << QPointF(knee.x, knee.y);
    return points << QPointF(area->labelOffset.x, area->labelOffset.y);
}

// The same points where the items show them; empty without items.
inline QList<QPointF> shownPoints(const GroupArea* items)
{
    QList<QPointF> points;
    if (items == nullptr)
        return points;
    for (const QPointF& corner : items->polygonItem->polygon())
        points << items->polygonItem->mapToScene(corner);
    return points << items->label->scenePos();
}

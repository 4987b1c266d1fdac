#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>

class GroupArea;
class QGraphicsEllipseItem;
class QGraphicsItem;
class QGraphicsLineItem;
class Scene;

// The handle of one knee in edit mode: a red disc on the knee and an invisible, wide edge line
// to the next knee. Both items carry the group id in data(0) and the knee index in data(1).
class PolygonHandle
{
public:
    PolygonHandle(Scene* scene, GroupArea* owner, const QPointF& point, int index);
    PolygonHandle(const PolygonHandle&) = delete;
    PolygonHandle& operator=(const PolygonHandle&) = delete;
    ~PolygonHandle();

    QRectF rect;
    // Null once the scene is gone; its items went with it.
    QPointer<Scene> scene;
    GroupArea* owner;
    int index;
    int next;
    QGraphicsItem* polygonItem;
    QPointF point;
    QGraphicsLineItem* edge;
    QGraphicsEllipseItem* disc;
};

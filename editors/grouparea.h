#pragma once

#include "settings.h"

#include <QPointer>
#include <QPolygonF>

#include <vector>

class Group;
class PolygonHandle;
class QFont;
class QGraphicsPolygonItem;
class QGraphicsSimpleTextItem;
class QPen;
class Scene;

// The scene items of one group's area: the polygon (drawn above the site picture), the name
// label on it and, in edit mode, one handle per knee. Deleted with its last holder.
class GroupArea
{
public:
    GroupArea(Group* group, Scene* scene, Settings::Area& area);
    GroupArea(const GroupArea&) = delete;
    GroupArea& operator=(const GroupArea&) = delete;
    ~GroupArea();

    void addHandles();
    void remHandles();
    PolygonHandle* getPolygonHandle(unsigned i) const;
    // False once the scene or its removal of all areas took the items.
    bool hasItems() const;
    // Puts corner i of the polygon and the edges at it where the disc of handle i now lies,
    // without building the items again; returns that corner.
    QPointF followDisc(unsigned i);
    void setLabelFont(const QFont& font);
    void setLabelPen(const QPen& pen);

    // The knees as they were when the items were built.
    QPolygonF polygon;
    Group* group;
    // Null once the scene is gone; its items went with it.
    QPointer<Scene> scene;
    // The scene's count of removals of all areas when the items were built.
    unsigned builtAfterRemovals;
    QGraphicsPolygonItem* polygonItem;
    QGraphicsSimpleTextItem* label;
    std::vector<PolygonHandle*> handles;
};

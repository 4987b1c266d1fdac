#pragma once

#include "settings.h"

#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QPen>
#include <QPoint>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>

class GroupArea;
class Group;
class QGraphicsPixmapItem;
class QGraphicsView;
class QBrush;

// The site map: the site picture with one polygon area per lamp group that has one.
// It handles all mouse input itself; the items never see mouse events.
class Scene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit Scene(QWidget* parent);

    void initView(QGraphicsView* graphicsView);
    // Fits a copy of the picture into the current scene rectangle, which then becomes its bounds.
    // A null picture keeps the one shown.
    void setPixmap(QPixmap* pixmap);
    void fitInView();
    void setSettings(Settings* settings);
    void setLabelFont(const QFont& font);
    void setLabelColor(const QColor& color);
    void setSelectGroup(int id, bool select);
    void setEditGroup(int id, bool edit);
    // Gives a group's freshly built items the normal look. Like selecting and deselecting the
    // area once, it leaves the map without selection; it repaints nothing itself.
    void showBuiltArea(int id);
    // Drops knees within 75 units of their successor, or all of them when fewer than two are left
    // or none lies on a picture that has a frame. True when the area changed.
    bool optimizePolygon(Settings::Area& area);
    // Takes every area item off the map in one go, the picture stays. Qt's removal of single
    // items searches lists of the scene per item, seconds for a city's areas.
    void removeAllAreas();
    // How often every area was taken off: items built before the last time are gone.
    unsigned areaRemovals() const;

    // The site picture, drawn below every area; null until the first setPixmap.
    QGraphicsPixmapItem* picture;
    QFont labelFont;
    QColor labelColor;
    // The outline of every label, one pen shared by all of a city's labels.
    QPen labelPen;

public slots:
    void showContextMenu(QPoint pos);
    void showNewGroupDlg();
    void editGroup();
    void storeGroup();
    void deleteGroup();

signals:
    void groupChange(int group_no);
    void groupEdited(int group_no);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    enum class Look { Normal, Selected, Edit };

    // Emit the map's signals, marked as in delivery: a receiver posts whatever opens a loop.
    void tellGroupChange(int id);
    void tellGroupEdited(int id);

    static bool hasArea(const Group& group);
    static void applyLook(GroupArea& items, Look look);
    static void setLook(GroupArea& items, const QPen& line, const QBrush& fill, const QBrush& text);
    void restyle(GroupArea& items, Look look);
    void paintApartIfFar(const Group& left, const Group& chosen);
    static void forEachArea(const std::function<void(GroupArea&)>& apply);
    void press(QGraphicsSceneMouseEvent* event);
    void move(QGraphicsSceneMouseEvent* event);
    void release(QGraphicsSceneMouseEvent* event);
    void finishDrag(QGraphicsItem& item, const QPointF& scenePos);
    void dropPolygon(Group& group, const Offset& delta);
    void doubleClick(QGraphicsSceneMouseEvent* event);
    void contextMenu(QPoint pos);
    void newGroup();
    void removeSelectedArea();
    void followKnee(Group& group, unsigned knee);
    void insertKnee(Group& group, unsigned after);
    void rebuildAfterKneeEdit(Group& group);
    void clearSelectionByPicture();
    QGraphicsItem* topItemAt(const QPointF& scenePos) const;
    QGraphicsItem* discAt(const Group& group) const;
    QGraphicsItem* grabbedItem() const;
    bool dragGoesOn(const QGraphicsItem* item) const;
    void abandonDrag(QGraphicsItem* item);
    void endDrag();
    void setViewCursor(Qt::CursorShape shape);
    // The view updates nothing by itself: what changed is repainted here, the area's items only.
    void updateArea(const Group& group);
    // Repaints what a drag of the knee changes; called before and after the move.
    void updateKnee(const Group& group, unsigned knee);
    void updateSceneRect(const QRectF& area);
    QRect viewRectOf(const QRectF& area) const;
    // Runs one user action; a failure (such as a site file that cannot be written while an
    // edited area is stored) ends in a critical box instead of leaving the event handler.
    void guarded(const std::function<void()>& action);

    // What a held left button drags: by group and knee rather than by item, since whatever runs
    // while the button is held (the driver's events, the link's end, a new area from the
    // keyboard) may rebuild or remove the area's items.
    struct Grab
    {
        int group;
        // The item's type: knee disc, area polygon or name label.
        int type;
        unsigned knee;
        // The items the drag began on: the drag ends once the group's items are built anew.
        std::weak_ptr<GroupArea> items;
    };

    QGraphicsView* view;
    std::optional<Grab> grabbed;
    QPoint menuPos;
    int selectedGroup;
    QPointF pressPos;
    QPointF grabStartPos;
    QWidget* parentWidget;
    bool leftPressed;
    unsigned removals;
};

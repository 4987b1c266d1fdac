#pragma once

#include <QGraphicsScene>
#include <QPixmap>
#include <QTransform>

#include <vector>

struct LumiEvent;
class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsSceneMouseEvent;
class QGraphicsView;
class QPen;
class Scenario;
class ScenarioFill;
class SceneryEditor;

// The scenario editor's graph: brightness over one day from 12:00 noon to the next noon, drawn
// as a step curve on the diagram picture. The mouse edits the scenario's switch points in place:
// a double-click adds or removes one, a press near one and a drag move it in time, in level or
// in both. Works in graph units (minutes after noon, percent), mapped onto the picture by MATRIX.
class ScenarioScene : public QGraphicsScene
{
public:
    // view becomes the parent object; the caller sets the scene on it.
    ScenarioScene(SceneryEditor* editor, Scenario* scenario, QGraphicsView* view);
    ~ScenarioScene() override;

    void refreshPolygon();
    void fitInView();
    void updateInfo();
    QTransform getArrowTransformation(const QPixmap& arrow) const;
    void dragMinute(double minutes);
    void dragPercent(double percent);

    static const QTransform MATRIX;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    enum DragMode { noDrag = 0, dragTime = 1, dragLevel = 2, dragBoth = 3 };

    // The event's position in graph units on the 5-minute, 5-percent raster, kept in range.
    static QPointF snapped(const QGraphicsSceneMouseEvent* event);
    void showLines(std::vector<QGraphicsLineItem*>& shown, const std::vector<QLineF>& lines, const QPen& pen);
    void showHandles(const std::vector<QPointF>& centres);
    void showArrow(const QPixmap& arrow, const QPointF& scenePos);
    void removeArrow();

    SceneryEditor* editor;
    Scenario* scenario;
    QPixmap diagram;
    QPixmap vArrow;
    QPixmap hArrow;
    QPixmap xArrow;
    QGraphicsPixmapItem* pictureItem;
    ScenarioFill* fillItem;
    QGraphicsView* view;
    QGraphicsPixmapItem* arrowItem;
    // The markers, level lines and handles of the drawing, children of fillItem. They are kept
    // from one drawing to the next, so that a step changes only the items that moved.
    std::vector<QGraphicsLineItem*> markers;
    std::vector<QGraphicsLineItem*> levelLines;
    std::vector<QGraphicsEllipseItem*> handles;
    int dragMode;
    LumiEvent* current;
};

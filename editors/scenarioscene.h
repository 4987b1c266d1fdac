#pragma once

#include <QGraphicsScene>
#include <QLineF>
#include <QPixmap>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <optional>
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

    // What one switch point adds to the drawing, in graph units: the fill's two corners where
    // the curve steps from the level before to its own, its marker, the level line from the point
    // before (none from the origin) and its handle.
    struct PointShapes
    {
        QPointF stepFrom;
        QPointF stepTo;
        QLineF marker;
        std::optional<QLineF> level;
        QRectF handle;

        bool operator==(const PointShapes& other) const;
        bool operator!=(const PointShapes& other) const { return !(*this == other); }
    };

    // A point's shapes and the items that show them, children of fillItem.
    struct DrawnPoint
    {
        PointShapes shapes;
        QGraphicsLineItem* marker = nullptr;
        QGraphicsLineItem* level = nullptr;
        QGraphicsEllipseItem* handle = nullptr;
    };

    // The event's position in graph units on the 5-minute, 5-percent raster, kept in range.
    static QPointF snapped(const QGraphicsSceneMouseEvent* event);
    static PointShapes shapesAfter(const QPointF& previous, const LumiEvent& e);
    // The shapes of the points [first, end) of the scenario.
    std::vector<PointShapes> shapesOf(std::size_t first, std::size_t end) const;
    void redraw(std::size_t first, std::size_t oldEnd, const std::vector<PointShapes>& shapes);
    QRectF replacePoints(std::size_t first, std::size_t oldEnd, const std::vector<PointShapes>& shapes);
    QRectF show(DrawnPoint& point, const PointShapes& shapes);
    QRectF showTail(QPolygonF& corners);
    QRectF placeLine(QGraphicsLineItem*& item, const std::optional<QLineF>& line, const QPen& pen);
    QRectF placeHandle(QGraphicsEllipseItem*& item, const QRectF& disc);
    static QRectF discard(DrawnPoint& point);
    void repaint(const QRectF& sceneArea);
    void showArrow(const QPixmap& arrow, const QPointF& scenePos);
    void moveArrow(const QPointF& scenePos);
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
    // The drawing of each point and, after the last, the level line to the following noon. They
    // are kept from one drawing to the next, so that an edit changes only the items it moved.
    std::vector<DrawnPoint> drawn;
    QGraphicsLineItem* tailLevel;
    int dragMode;
    LumiEvent* current;
};

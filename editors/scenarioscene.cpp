#include "scenarioscene.h"

#include "scenario.h"
#include "scenariofill.h"
#include "scenarioline.h"
#include "sceneryeditor.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

namespace {

constexpr double pictureWidth = 1517;
constexpr double pictureHeight = 788;
constexpr double dayMinutes = 1440;
constexpr double lastMinute = 1435;
constexpr double fullPercent = 100;
constexpr double raster = 5;
// A press within this many minutes of a point's time takes the point itself.
constexpr double pointTolerance = 1.0;
// A press this close to a point's time or level (graph units) grabs it for a drag.
constexpr double grabDistance = 5;
// Every drawing starts with these corners of the fill; the points and the tail follow.
const QPolygonF headCorners({{dayMinutes, 0}, {dayMinutes, fullPercent}, {0, fullPercent}, {0, 0}});
// The margin of a repaint around what changed, in device pixels, as the toolkit leaves it.
constexpr int repaintMargin = 2;

QPen solidPen(const QColor& color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

const QBrush POLY_BRUSH(QColor(QStringLiteral("#e0f0f0ff")), Qt::SolidPattern);
const QPen POLY_PEN = solidPen(QColor(QStringLiteral("#ff000000")), 0);
const QPen LUMI_PEN = solidPen(QColor(QStringLiteral("red")), 3);
const QPen LEVL_PEN = solidPen(QColor(QStringLiteral("red")), 0.5);
const QPen HANDLE_PEN = solidPen(QColor(QStringLiteral("red")), 0.5);
const QBrush HANDLE_BRUSH(QColor(QStringLiteral("#ffff0000")), Qt::SolidPattern);

double percentOf(const LumiEvent& e)
{
    return e.br * 100.0 / 255.0;
}

// Brightness shown in whole percent, halves away from zero.
double roundedPercentOf(const LumiEvent& e)
{
    return std::round(percentOf(e));
}

double snappedToRaster(double v)
{
    return std::round(v / raster) * raster;
}

} // namespace

const QTransform ScenarioScene::MATRIX(89.0 / 96.0, 0, 0, -6.84, 115, 706);

namespace {

const QTransform INV_MATRIX = ScenarioScene::MATRIX.inverted();
const QRectF HANDLE = INV_MATRIX.mapRect(QRectF(-5, -5, 10, 10));
const QPointF origin(0, 0);

} // namespace

bool ScenarioScene::PointShapes::operator==(const PointShapes& other) const
{
    return stepFrom == other.stepFrom && stepTo == other.stepTo && marker == other.marker && level == other.level
           && handle == other.handle;
}

ScenarioScene::ScenarioScene(SceneryEditor* editor, Scenario* scenario, QGraphicsView* view)
    : QGraphicsScene(view)
    , editor(editor)
    , scenario(scenario)
    , pictureItem(nullptr)
    , fillItem(nullptr)
    , view(view)
    , arrowItem(nullptr)
    , tailLevel(nullptr)
    , dragMode(noDrag)
    , current(nullptr)
{
    // Every item hangs under the picture, which each repaint draws with all its children: an
    // index of where they lie would only be kept up to date at every step.
    setItemIndexMethod(NoIndex);
    setSceneRect(0, 0, pictureWidth, pictureHeight);
    diagram.load(QStringLiteral(":/img/diagram.png"));
    pictureItem = addPixmap(diagram.scaled(int(pictureWidth), int(pictureHeight), Qt::KeepAspectRatio,
                                           Qt::FastTransformation));
    pictureItem->setPos(0, 0);
    // Scaled once for the view: scaling it again for each repainted strip would sample its
    // pixels differently at the strip's edges.
    pictureItem->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    vArrow.load(QStringLiteral(":/img/VArrow.png"));
    hArrow.load(QStringLiteral(":/img/HArrow.png"));
    xArrow.load(QStringLiteral(":/img/XArrow.png"));

    fillItem = new ScenarioFill(headCorners, pictureItem);
    fillItem->setTransform(MATRIX);
    fillItem->setPen(POLY_PEN);
    fillItem->setBrush(POLY_BRUSH);
    // For a new polygon the toolkit repaints the whole fill and every item on it, the day's
    // points: the scene repaints what it changed itself.
    view->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    refreshPolygon();
}

ScenarioScene::~ScenarioScene()
{
    for (DrawnPoint& point : drawn)
        discard(point);
    delete tailLevel;
    removeItem(fillItem);
    delete fillItem;
    removeItem(pictureItem);
    delete pictureItem;
}

// Redraws the run of points between the ends where the drawn shapes still match.
void ScenarioScene::refreshPolygon()
{
    const std::vector<PointShapes> shapes = shapesOf(0, scenario->events.size());
    const std::size_t shorter = std::min(drawn.size(), shapes.size());
    std::size_t prefix = 0;
    while (prefix < shorter && drawn[prefix].shapes == shapes[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && drawn[drawn.size() - 1 - suffix].shapes == shapes[shapes.size() - 1 - suffix])
        ++suffix;
    redraw(prefix, drawn.size() - suffix,
           std::vector<PointShapes>(shapes.begin() + std::ptrdiff_t(prefix), shapes.end() - std::ptrdiff_t(suffix)));
}

// No level line starts at the origin: the 0 % before the day's first point is no level of its
// own.
ScenarioScene::PointShapes ScenarioScene::shapesAfter(const QPointF& previous, const LumiEvent& e)
{
    const double t = e.time();
    const double p = roundedPercentOf(e);
    PointShapes shapes;
    shapes.stepFrom = QPointF(t, previous.y());
    shapes.stepTo = QPointF(t, p);
    shapes.marker = QLineF(t, std::max(p, previous.y()) - 1.25, t, -0.5);
    if (previous != origin)
        shapes.level = QLineF(previous, shapes.stepFrom);
    shapes.handle = QRectF(t - HANDLE.width() / 2, p - HANDLE.height() / 2, HANDLE.width(), HANDLE.height());
    return shapes;
}

// The points before first must be drawn as they are.
std::vector<ScenarioScene::PointShapes> ScenarioScene::shapesOf(std::size_t first, std::size_t end) const
{
    std::vector<PointShapes> shapes;
    shapes.reserve(end - first);
    QPointF previous = first == 0 ? origin : drawn[first - 1].shapes.stepTo;
    auto e = std::next(scenario->events.cbegin(), std::ptrdiff_t(first));
    for (std::size_t i = first; i < end; ++i, ++e) {
        shapes.push_back(shapesAfter(previous, *e));
        previous = shapes.back().stepTo;
    }
    return shapes;
}

// Shows the shapes in place of the drawn points [first, oldEnd); when these run to the last
// point, the tail follows them.
void ScenarioScene::redraw(std::size_t first, std::size_t oldEnd, const std::vector<PointShapes>& shapes)
{
    const bool toTheEnd = oldEnd == drawn.size();
    const int from = int(headCorners.size() + 2 * first);
    const int replaced = toTheEnd ? int(fillItem->polygon().size()) - from : 2 * int(oldEnd - first);
    QRectF changed = replacePoints(first, oldEnd, shapes);
    QPolygonF corners;
    for (const PointShapes& point : shapes)
        corners << point.stepFrom << point.stepTo;
    if (toTheEnd)
        changed |= showTail(corners);
    changed |= fillItem->replaceCorners(from, replaced, corners);
    repaint(fillItem->mapRectToScene(changed));
}

// Returns the part of the fill, in graph units, that the changed items covered and cover.
QRectF ScenarioScene::replacePoints(std::size_t first, std::size_t oldEnd, const std::vector<PointShapes>& shapes)
{
    const std::size_t oldCount = oldEnd - first;
    const std::size_t kept = std::min(oldCount, shapes.size());
    const auto keptEnd = drawn.begin() + std::ptrdiff_t(first + kept);
    QRectF changed;
    if (oldCount > kept) {
        const auto surplusEnd = drawn.begin() + std::ptrdiff_t(oldEnd);
        for (auto point = keptEnd; point != surplusEnd; ++point)
            changed |= discard(*point);
        drawn.erase(keptEnd, surplusEnd);
    } else {
        drawn.insert(keptEnd, shapes.size() - kept, DrawnPoint());
    }
    for (std::size_t i = 0; i < shapes.size(); ++i)
        changed |= show(drawn[first + i], shapes[i]);
    return changed;
}

QRectF ScenarioScene::show(DrawnPoint& point, const PointShapes& shapes)
{
    if (point.marker != nullptr && point.shapes == shapes)
        return QRectF();
    point.shapes = shapes;
    QRectF changed = placeLine(point.marker, shapes.marker, LUMI_PEN);
    changed |= placeLine(point.level, shapes.level, LEVL_PEN);
    changed |= placeHandle(point.handle, shapes.handle);
    return changed;
}

// Appends to corners those that close the fill after the last point (the origin when there is
// none), and draws its level to the following noon.
QRectF ScenarioScene::showTail(QPolygonF& corners)
{
    const QPointF last = drawn.empty() ? origin : drawn.back().shapes.stepTo;
    std::optional<QLineF> level;
    if (last.x() < dayMinutes) {
        corners << QPointF(dayMinutes, last.y());
        level = QLineF(last, QPointF(dayMinutes, last.y()));
        if (last.y() < fullPercent)
            corners << QPointF(dayMinutes, fullPercent);
    }
    return placeLine(tailLevel, level, LEVL_PEN);
}

// Makes, moves or deletes the item; returns where it was and is.
QRectF ScenarioScene::placeLine(QGraphicsLineItem*& item, const std::optional<QLineF>& line, const QPen& pen)
{
    if (item != nullptr && line && item->line() == *line)
        return QRectF();
    const QRectF before = item != nullptr ? item->boundingRect() : QRectF();
    if (!line) {
        delete item;
        item = nullptr;
        return before;
    }
    if (item == nullptr) {
        item = new ScenarioLine(fillItem);
        item->setPen(pen);
    }
    item->setLine(*line);
    return before | item->boundingRect();
}

QRectF ScenarioScene::placeHandle(QGraphicsEllipseItem*& item, const QRectF& disc)
{
    if (item != nullptr && item->rect() == disc)
        return QRectF();
    const QRectF before = item != nullptr ? item->boundingRect() : QRectF();
    if (item == nullptr) {
        item = new QGraphicsEllipseItem(fillItem);
        item->setPen(HANDLE_PEN);
        item->setBrush(HANDLE_BRUSH);
    }
    item->setRect(disc);
    return before | item->boundingRect();
}

QRectF ScenarioScene::discard(DrawnPoint& point)
{
    QRectF covered = point.marker->boundingRect() | point.handle->boundingRect();
    if (point.level != nullptr)
        covered |= point.level->boundingRect();
    delete point.marker;
    delete point.level;
    delete point.handle;
    return covered;
}

void ScenarioScene::repaint(const QRectF& sceneArea)
{
    if (sceneArea.isNull())
        return;
    const QRect onView = view->viewportTransform().mapRect(sceneArea).toAlignedRect();
    view->viewport()->update(onView.adjusted(-repaintMargin, -repaintMargin, repaintMargin, repaintMargin));
}

// Scaled by the part inside the view's frame (the scroll bars are off), so that no edge of the
// picture is cut.
void ScenarioScene::fitInView()
{
    const QSize shown = view->contentsRect().size();
    const double s = std::min(shown.height() / sceneRect().height(), shown.width() / sceneRect().width());
    view->resetTransform();
    view->scale(s, s);
    view->ensureVisible(QRectF(0, 0, shown.width(), shown.height()), 0, 0);
}

void ScenarioScene::updateInfo()
{
    if (current == nullptr) {
        editor->setInfo(QString());
        return;
    }
    editor->setInfo(QString::asprintf("%02i:%02i / %i%%", (current->hour + 12) % 24, int(current->minute),
                                      int(roundedPercentOf(*current))));
}

QTransform ScenarioScene::getArrowTransformation(const QPixmap& arrow) const
{
    const double s = sceneRect().height() / xArrow.height() / 10;
    return QTransform::fromTranslate(-arrow.width() / 2.0, -arrow.height() / 2.0) * QTransform::fromScale(s, s);
}

void ScenarioScene::dragMinute(double minutes)
{
    const int m = int(minutes);
    current->hour = std::uint8_t(m / 60);
    current->minute = std::uint8_t(m % 60);
}

void ScenarioScene::dragPercent(double percent)
{
    current->br = std::uint8_t(std::lround(255.0 * percent / 100.0));
}

QPointF ScenarioScene::snapped(const QGraphicsSceneMouseEvent* event)
{
    const QPointF graph = INV_MATRIX.map(event->scenePos());
    return QPointF(std::clamp(snappedToRaster(graph.x()), 0.0, lastMinute),
                   std::clamp(snappedToRaster(graph.y()), 0.0, fullPercent));
}

void ScenarioScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF at = snapped(event);
    current = scenario->findLumiEvent(at.x(), pointTolerance);
    if (current == nullptr)
        current = scenario->findLumiRange(at.x());
    dragMode = noDrag;
    if (current == nullptr) {
        event->ignore();
        updateInfo();
        return;
    }
    const bool nearTime = std::fabs(at.x() - current->time()) <= grabDistance;
    const bool nearLevel = std::fabs(at.y() - percentOf(*current)) <= grabDistance;
    if (nearTime && nearLevel) {
        dragMode = dragBoth;
        showArrow(xArrow, event->scenePos());
    } else if (nearTime) {
        dragMode = dragTime;
        showArrow(hArrow, event->scenePos());
    } else if (nearLevel) {
        dragMode = dragLevel;
        showArrow(vArrow, event->scenePos());
    }
    if (dragMode == noDrag)
        event->ignore();
    else
        event->accept();
    updateInfo();
}

void ScenarioScene::showArrow(const QPixmap& arrow, const QPointF& scenePos)
{
    arrowItem = addPixmap(arrow);
    arrowItem->setTransform(getArrowTransformation(arrow));
    arrowItem->setPos(scenePos);
    repaint(arrowItem->sceneBoundingRect());
}

void ScenarioScene::moveArrow(const QPointF& scenePos)
{
    if (arrowItem == nullptr)
        return;
    repaint(arrowItem->sceneBoundingRect());
    arrowItem->setPos(scenePos);
    repaint(arrowItem->sceneBoundingRect());
}

// Only what changed is repainted; a repaint of the whole scene per event would draw every point
// of the day again.
void ScenarioScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // A press that grabbed nothing changes nothing: no rebuild on every move.
    if (current == nullptr || dragMode == noDrag) {
        event->ignore();
        return;
    }
    const QPointF at = snapped(event);
    switch (dragMode) {
    case dragTime:
        dragMinute(at.x());
        scenario->sort();
        break;
    case dragLevel:
        dragPercent(at.y());
        break;
    case dragBoth:
        dragMinute(at.x());
        dragPercent(at.y());
        break;
    default:
        break;
    }
    event->accept();
    refreshPolygon();
    moveArrow(event->scenePos());
    updateInfo();
}

void ScenarioScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (current != nullptr) {
        scenario->normalize(current);
        refreshPolygon();
        current = nullptr;
    }
    dragMode = noDrag;
    event->accept();
    view->setCursor(Qt::ArrowCursor);
    removeArrow();
    updateInfo();
}

void ScenarioScene::removeArrow()
{
    if (arrowItem == nullptr)
        return;
    repaint(arrowItem->sceneBoundingRect());
    removeItem(arrowItem);
    delete arrowItem;
    arrowItem = nullptr;
}

void ScenarioScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    dragMode = noDrag;
    current = nullptr;
    const QPointF at = snapped(event);
    const std::optional<Scenario::Edit> edit = scenario->addOrRemoveLumiEvent(at.x(), at.y(), pointTolerance);
    if (edit) {
        // A point's shapes depend on the point before it: the one after the edit changes too.
        const std::size_t end = std::min(edit->first + edit->added + 1, scenario->events.size());
        redraw(edit->first, std::min(edit->first + edit->removed + 1, drawn.size()), shapesOf(edit->first, end));
    } else {
        refreshPolygon();
    }
    event->accept();
}

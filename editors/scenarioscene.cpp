#include "scenarioscene.h"

#include "scenario.h"
#include "sceneryeditor.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

#include <algorithm>
#include <cmath>
#include <cstdint>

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

} // namespace

ScenarioScene::ScenarioScene(SceneryEditor* editor, Scenario* scenario, QGraphicsView* view)
    : QGraphicsScene(view)
    , editor(editor)
    , scenario(scenario)
    , pictureItem(nullptr)
    , fillItem(nullptr)
    , view(view)
    , arrowItem(nullptr)
    , dragMode(noDrag)
    , current(nullptr)
{
    setSceneRect(0, 0, pictureWidth, pictureHeight);
    diagram.load(QStringLiteral(":/img/diagram.png"));
    pictureItem = addPixmap(diagram.scaled(int(pictureWidth), int(pictureHeight), Qt::KeepAspectRatio,
                                           Qt::FastTransformation));
    pictureItem->setPos(0, 0);
    vArrow.load(QStringLiteral(":/img/VArrow.png"));
    hArrow.load(QStringLiteral(":/img/HArrow.png"));
    xArrow.load(QStringLiteral(":/img/XArrow.png"));

    fillItem = addPolygon(QPolygonF({{dayMinutes, fullPercent}, {0, fullPercent}, {0, 0}, {dayMinutes, 0}}));
    fillItem->setParentItem(pictureItem);
    fillItem->setTransform(MATRIX);
    fillItem->setPen(POLY_PEN);
    fillItem->setBrush(POLY_BRUSH);
    refreshPolygon();
}

ScenarioScene::~ScenarioScene()
{
    qDeleteAll(items);
    items.clear();
    removeItem(fillItem);
    delete fillItem;
    removeItem(pictureItem);
    delete pictureItem;
}

// Level lines belong to switch points: each point's level runs to the next point or to the
// following noon, and the empty scenario shows its one level of 0 % all day.
void ScenarioScene::refreshPolygon()
{
    qDeleteAll(items);
    items.clear();
    QPolygonF polygon({{dayMinutes, 0}, {dayMinutes, fullPercent}, {0, fullPercent}, {0, 0}});
    QPointF previous(0, 0);
    bool afterPoint = false;
    for (const LumiEvent& e : scenario->events) {
        const double t = e.time();
        const double p = roundedPercentOf(e);
        polygon << QPointF(t, previous.y()) << QPointF(t, p);
        auto* marker = new QGraphicsLineItem(t, std::max(p, previous.y()) - 1.25, t, -0.5, fillItem);
        marker->setPen(LUMI_PEN);
        items << marker;
        if (afterPoint)
            addLevelLine(previous, t);
        auto* handle = new QGraphicsEllipseItem(t - HANDLE.width() / 2, p - HANDLE.height() / 2, HANDLE.width(),
                                                HANDLE.height(), fillItem);
        handle->setPen(HANDLE_PEN);
        handle->setBrush(HANDLE_BRUSH);
        items << handle;
        previous = QPointF(t, p);
        afterPoint = true;
    }
    if (previous.x() < dayMinutes) {
        polygon << QPointF(dayMinutes, previous.y());
        addLevelLine(previous, dayMinutes);
        if (previous.y() < fullPercent)
            polygon << QPointF(dayMinutes, fullPercent);
    }
    fillItem->setPolygon(polygon);
}

void ScenarioScene::addLevelLine(const QPointF& from, double toMinutes)
{
    auto* line = new QGraphicsLineItem(from.x(), from.y(), toMinutes, from.y(), fillItem);
    line->setPen(LEVL_PEN);
    items << line;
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
}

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
    if (arrowItem != nullptr)
        arrowItem->setPos(event->scenePos());
    updateInfo();
    update();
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
    update();
}

void ScenarioScene::removeArrow()
{
    if (arrowItem == nullptr)
        return;
    removeItem(arrowItem);
    delete arrowItem;
    arrowItem = nullptr;
}

void ScenarioScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    dragMode = noDrag;
    const QPointF at = snapped(event);
    LumiEvent* found = scenario->findLumiEvent(at.x(), pointTolerance);
    if (found != nullptr)
        scenario->removeLumiEvent(found);
    else
        scenario->insertLumiEvent(at.x(), at.y());
    current = nullptr;
    scenario->normalize(nullptr);
    refreshPolygon();
    event->accept();
    update();
}

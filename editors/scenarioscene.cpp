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

// Brings the items to the wanted geometries. The runs that already match at both ends keep
// their items; only the stretch between them is set, cut or extended where it lies, so that a
// point added or removed moves no item after it.
template <typename Item, typename Geometry, typename Read, typename Write, typename Make>
void reconcile(std::vector<Item*>& items, const std::vector<Geometry>& wanted, Read read, Write write, Make make)
{
    const std::size_t shorter = std::min(items.size(), wanted.size());
    std::size_t prefix = 0;
    while (prefix < shorter && read(items[prefix]) == wanted[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && read(items[items.size() - 1 - suffix]) == wanted[wanted.size() - 1 - suffix])
        ++suffix;
    const std::size_t oldMiddle = items.size() - prefix - suffix;
    const std::size_t newMiddle = wanted.size() - prefix - suffix;
    const auto middleEnd = items.begin() + std::ptrdiff_t(prefix + std::min(oldMiddle, newMiddle));
    if (oldMiddle > newMiddle) {
        const auto surplusEnd = middleEnd + std::ptrdiff_t(oldMiddle - newMiddle);
        qDeleteAll(middleEnd, surplusEnd);
        items.erase(middleEnd, surplusEnd);
    } else if (newMiddle > oldMiddle) {
        std::vector<Item*> made;
        for (std::size_t i = oldMiddle; i < newMiddle; ++i)
            made.push_back(make());
        items.insert(middleEnd, made.begin(), made.end());
    }
    for (std::size_t i = prefix; i < prefix + newMiddle; ++i)
        write(items[i], wanted[i]);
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
    // Scaled once for the view: scaling it again for each repainted strip would sample its
    // pixels differently at the strip's edges.
    pictureItem->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    vArrow.load(QStringLiteral(":/img/VArrow.png"));
    hArrow.load(QStringLiteral(":/img/HArrow.png"));
    xArrow.load(QStringLiteral(":/img/XArrow.png"));

    fillItem = new ScenarioFill(QPolygonF({{dayMinutes, fullPercent}, {0, fullPercent}, {0, 0}, {dayMinutes, 0}}),
                                pictureItem);
    fillItem->setTransform(MATRIX);
    fillItem->setPen(POLY_PEN);
    fillItem->setBrush(POLY_BRUSH);
    refreshPolygon();
}

ScenarioScene::~ScenarioScene()
{
    qDeleteAll(markers);
    qDeleteAll(levelLines);
    qDeleteAll(handles);
    removeItem(fillItem);
    delete fillItem;
    removeItem(pictureItem);
    delete pictureItem;
}

// No level line starts at the origin before the last point: the 0 % before the day's first
// point is no level of its own. After the last point its level runs to the following noon,
// so the empty scenario shows its 0 % all day.
void ScenarioScene::refreshPolygon()
{
    QPolygonF polygon({{dayMinutes, 0}, {dayMinutes, fullPercent}, {0, fullPercent}, {0, 0}});
    std::vector<QLineF> markerLines;
    std::vector<QLineF> levels;
    std::vector<QPointF> centres;
    markerLines.reserve(scenario->events.size());
    centres.reserve(scenario->events.size());
    QPointF previous(0, 0);
    for (const LumiEvent& e : scenario->events) {
        const double t = e.time();
        const double p = roundedPercentOf(e);
        polygon << QPointF(t, previous.y()) << QPointF(t, p);
        markerLines.emplace_back(t, std::max(p, previous.y()) - 1.25, t, -0.5);
        if (previous != QPointF(0, 0))
            levels.emplace_back(previous, QPointF(t, previous.y()));
        centres.emplace_back(t, p);
        previous = QPointF(t, p);
    }
    if (previous.x() < dayMinutes) {
        polygon << QPointF(dayMinutes, previous.y());
        levels.emplace_back(previous, QPointF(dayMinutes, previous.y()));
        if (previous.y() < fullPercent)
            polygon << QPointF(dayMinutes, fullPercent);
    }
    fillItem->setPolygon(polygon);
    showLines(markers, markerLines, LUMI_PEN);
    showLines(levelLines, levels, LEVL_PEN);
    showHandles(centres);
}

void ScenarioScene::showLines(std::vector<QGraphicsLineItem*>& shown, const std::vector<QLineF>& lines,
                              const QPen& pen)
{
    reconcile(
        shown, lines, [](const QGraphicsLineItem* item) { return item->line(); },
        [](QGraphicsLineItem* item, const QLineF& line) { item->setLine(line); },
        [this, &pen] {
            auto* line = new ScenarioLine(fillItem);
            line->setPen(pen);
            return line;
        });
}

void ScenarioScene::showHandles(const std::vector<QPointF>& centres)
{
    std::vector<QRectF> discs;
    discs.reserve(centres.size());
    for (const QPointF& c : centres)
        discs.emplace_back(c.x() - HANDLE.width() / 2, c.y() - HANDLE.height() / 2, HANDLE.width(), HANDLE.height());
    reconcile(
        handles, discs, [](const QGraphicsEllipseItem* item) { return item->rect(); },
        [](QGraphicsEllipseItem* item, const QRectF& disc) { item->setRect(disc); },
        [this] {
            auto* handle = new QGraphicsEllipseItem(fillItem);
            handle->setPen(HANDLE_PEN);
            handle->setBrush(HANDLE_BRUSH);
            return handle;
        });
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

// The items that change repaint themselves; a repaint of the whole scene per event would draw
// every point of the day again.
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
}

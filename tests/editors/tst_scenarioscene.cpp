// The scenario graph driven by scene mouse events, in graph units (minutes after noon, percent).
#include "scenario.h"
#include "scenariofill.h"
#include "scenarioscene.h"
#include "scenariotesting.h"
#include "sceneryeditor.h"
#include "screenpicture.h"
#include "settings.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGraphicsPolygonItem>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// A scenario point in graph units. time is minutes after noon, and br is the raw brightness byte:
// 128 shows as 50 %, 191 as 75 % and 255 as 100 %.
struct Point
{
    int time;
    int br;
    // The minutes past the hour where not time % 60: a unit or a file may bring any byte.
    int minute = -1;
};

// Splits each time into hour and minute. With an explicit minute the hour still comes from time /
// 60, so {180, 128, 75} stores hour 3 and minute 75, which the scenario text lists as 255. Values
// are cast to bytes without a range check.
Scenario scenarioWith(const std::vector<Point>& points)
{
    Scenario s(7);
    for (const Point& p : points) {
        LumiEvent e;
        e.hour = static_cast<std::uint8_t>(p.time / 60);
        e.minute = static_cast<std::uint8_t>(p.minute < 0 ? p.time % 60 : p.minute);
        e.br = static_cast<std::uint8_t>(p.br);
        s.events.push_back(e);
    }
    return s;
}

// The inverse of scenarioWith, except that it always passes the stored minute along, so points
// beyond the clock come back unchanged.
std::vector<Point> pointsOf(const Scenario& s)
{
    std::vector<Point> points;
    for (const LumiEvent& e : s.events)
        points.push_back({e.hour * 60, e.br, e.minute});
    return points;
}

// Prints a line as (x1,y1)-(x2,y2), so lists of lines can be compared as text.
QString describe(const QLineF& line)
{
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2());
}

// The editor that shows the graph, on a scenario of its own.
struct Graph
{
    // Declared before the editor, which receives pointers to settings and scenario. Members are
    // built in declaration order, so both exist before the editor's constructor runs.
    Settings settings;
    Scenario scenario;
    std::unique_ptr<SceneryEditor> editor;
    ScenarioScene* scene;

    explicit Graph(const std::vector<Point>& points)
        : scenario(scenarioWith(points))
        , editor(std::make_unique<SceneryEditor>(nullptr, &scenario, &settings))
        , scene(static_cast<ScenarioScene*>(editor->findChild<QGraphicsView*>("graphicsView")->scene()))
    {
    }

    // Delivers one mouse event straight to the scene, with the graph point mapped to scene
    // coordinates by ScenarioScene::MATRIX. A release carries no held button, since the button has
    // just been let go; press, move and double-click carry the left one.
    void send(QEvent::Type type, const QPointF& graph)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(ScenarioScene::MATRIX.map(graph));
        event.setButton(Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        QCoreApplication::sendEvent(scene, &event);
    }

    QString info() const { return editor->findChild<QLineEdit*>("infoField")->text(); }

    // Returns the first polygon item the scene lists, and the tests expect the fill to be the only
    // one.
    QGraphicsPolygonItem* fill() const
    {
        for (QGraphicsItem* item : static_cast<QGraphicsScene*>(scene)->items()) {
            if (auto* polygon = qgraphicsitem_cast<QGraphicsPolygonItem*>(item))
                return polygon;
        }
        return nullptr;
    }

    QPolygonF polygon() const
    {
        const QGraphicsPolygonItem* found = fill();
        // Returns an empty polygon when there is no fill, so a comparison fails instead of
        // dereferencing null.
        return found != nullptr ? found->polygon() : QPolygonF();
    }

    // The handles' rectangles in graph units, ordered by their left edge.
    QStringList handles() const
    {
        std::vector<QRectF> found;
        for (QGraphicsItem* item : static_cast<QGraphicsScene*>(scene)->items()) {
            if (auto* handle = qgraphicsitem_cast<QGraphicsEllipseItem*>(item))
                found.push_back(handle->rect());
        }
        // Sorting makes the text independent of the scene's item order, which lets two editors be
        // compared.
        std::sort(found.begin(), found.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        QStringList texts;
        for (const QRectF& rect : found)
            texts << QStringLiteral("(%1,%2 %3x%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
        return texts;
    }

    QGraphicsView* view() const { return editor->findChild<QGraphicsView*>("graphicsView"); }

    // The editor shown, with everything it was asked to paint painted.
    void show()
    {
        // The first paint has to be finished before anything is grabbed, so this waits for
        // exposure and then settles.
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        settle();
    }

    static void settle()
    {
        // Posted events are delivered first, then whatever they queued is processed, so pending
        // repaints reach the screen.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // What the screen shows of the graph, and what a repaint of all of it shows.
    QImage onScreen() const
    {
        // Grabs the screen's pixels where the viewport lies, so it shows whatever earlier partial
        // repaints left behind. repainted, in contrast, renders the viewport afresh.
        const QWidget* viewport = view()->viewport();
        const QPoint at = viewport->mapTo(editor.get(), QPoint(0, 0));
        return editor->screen()
            ->grabWindow(editor->winId(), at.x(), at.y(), viewport->width(), viewport->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QImage repainted() const { return view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Lines of the given pen width, in graph units, ordered by their start.
    QStringList lines(double penWidth) const
    {
        std::vector<QLineF> found;
        for (QGraphicsItem* item : static_cast<QGraphicsScene*>(scene)->items()) {
            auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item);
            // Compares the width exactly: the tests ask for 3 for marker lines and 0.5 for level
            // lines.
            if (line && line->pen().widthF() == penWidth)
                found.push_back(line->line());
        }
        std::sort(found.begin(), found.end(), [](const QLineF& a, const QLineF& b) { return a.x1() < b.x1(); });
        QStringList texts;
        for (const QLineF& line : found)
            texts << describe(line);
        return texts;
    }

    QStringList levelLines() const { return lines(0.5); }

    // The drag arrow shown as "HArrow", "VArrow" or "XArrow" by its picture's size; "" for none.
    QString arrow() const
    {
        for (QGraphicsItem* item : static_cast<QGraphicsScene*>(scene)->items()) {
            auto* pixmap = qgraphicsitem_cast<QGraphicsPixmapItem*>(item);
            // Only top-level pixmaps count here. The fill hangs under a pixmap item, which is
            // therefore skipped.
            if (pixmap == nullptr || pixmap->parentItem() != nullptr)
                continue;
            const QSize size = pixmap->pixmap().size();
            // The three arrows are told apart only by the sizes of their pictures.
            if (size == QSize(590, 140))
                return QStringLiteral("HArrow");
            if (size == QSize(140, 590))
                return QStringLiteral("VArrow");
            if (size == QSize(429, 429))
                return QStringLiteral("XArrow");
        }
        return QString();
    }
};

} // namespace

// One mouse event of the scene at a place of the graph.
struct Step
{
    QEvent::Type type;
    QPointF at;
};

using Steps = std::vector<Step>;

Step pressAt(double minutes, double percent)
{
    return {QEvent::GraphicsSceneMousePress, {minutes, percent}};
}

Step moveTo(double minutes, double percent)
{
    return {QEvent::GraphicsSceneMouseMove, {minutes, percent}};
}

Step releaseAt(double minutes, double percent)
{
    return {QEvent::GraphicsSceneMouseRelease, {minutes, percent}};
}

// A double-click as the view delivers it: press, release, double-click, release.
Steps doubleClickAt(double minutes, double percent)
{
    return {pressAt(minutes, percent), releaseAt(minutes, percent),
            {QEvent::GraphicsSceneMouseDoubleClick, {minutes, percent}}, releaseAt(minutes, percent)};
}

// Takes the first list by value, so chaining + builds one new list and leaves both operands as
// they were.
Steps operator+(Steps first, const Steps& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Registers both vector types so they can serve as test data columns.
Q_DECLARE_METATYPE(std::vector<Point>)
Q_DECLARE_METATYPE(Steps)

class TestScenarioScene : public QObject
{
    Q_OBJECT
private slots:
    void fillIsThePolygonItemOnThePicture();
    void doubleClickOnEmptyGraphDrawsTheStep();
    void doubleClick_data();
    void doubleClick();
    void press_data();
    void press();
    void dragOntoPredecessorLevelRemovesPointAtRelease();
    void dragInTimeOntoNeighbourKeepsDraggedPoint();
    void infoWhileDraggingAndAfter();
    void levelLines_data();
    void levelLines();
    void fillLooksLikeOnePolygon_data();
    void fillLooksLikeOnePolygon();
    void pointBeyondTheClockIsHeldAndDragged();
    void screenAfterEditsMatchesFreshDrawing_data();
    void screenAfterEditsMatchesFreshDrawing();
    void resizedEditorShowsTheGraphAnew();
};

void TestScenarioScene::fillIsThePolygonItemOnThePicture()
{
    // br 191 shows as 75 % at 360 minutes, which is 18:00.
    Graph graph({{360, 191}});
    const QGraphicsPolygonItem* fill = graph.fill();
    QVERIFY2(fill != nullptr, "no polygon item in the scene");
    QCOMPARE(fill->type(), int(QGraphicsPolygonItem::Type));
    QVERIFY(qgraphicsitem_cast<QGraphicsPixmapItem*>(fill->parentItem()) != nullptr);
    QCOMPARE(fill->transform(), ScenarioScene::MATRIX);
    QCOMPARE(fill->pen(),
             QPen(QBrush(QColor(QStringLiteral("#ff000000"))), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QCOMPARE(fill->brush(), QBrush(QColor(QStringLiteral("#e0f0f0ff")), Qt::SolidPattern));
    QCOMPARE(fill->fillRule(), Qt::OddEvenFill);
    // The first four vertices frame the whole graph. The rest run along 0 % to 360, up to 75 %,
    // across to 1440 and back to the top edge; odd-even filling takes that shape into account.
    QCOMPARE(fill->polygon(), QPolygonF({{1440, 0}, {1440, 100}, {0, 100}, {0, 0}, {360, 0}, {360, 75}, {1440, 75},
                                         {1440, 100}}));
    // Counts the children that are lines or ellipses.
    int onFill = 0;
    for (const QGraphicsItem* item : fill->childItems())
        onFill += qgraphicsitem_cast<const QGraphicsLineItem*>(item) != nullptr
                  || qgraphicsitem_cast<const QGraphicsEllipseItem*>(item) != nullptr;
    // The marker, the level line and the handle.
    QCOMPARE(onFill, 3);
}

void TestScenarioScene::doubleClickOnEmptyGraphDrawsTheStep()
{
    Graph graph({});
    // With no points the curve is only the 0 % edge, so the step part runs straight from (0,0) to
    // the right edge.
    QCOMPARE(graph.polygon(), QPolygonF({{1440, 0}, {1440, 100}, {0, 100}, {0, 0}, {1440, 0}, {1440, 100}}));

    // 361.3 minutes and 74.2 % snap to 360 and 75 %, stored as hour 6 and br 191.
    graph.send(QEvent::GraphicsSceneMouseDoubleClick, {361.3, 74.2});
    QCOMPARE(describe(graph.scenario), QStringLiteral("360/191"));
    QCOMPARE(graph.scenario.events.front().hour, std::uint8_t(6));
    QCOMPARE(graph.polygon(), QPolygonF({{1440, 0}, {1440, 100}, {0, 100}, {0, 0}, {360, 0}, {360, 75},
                                         {1440, 75}, {1440, 100}}));
    // The marker line runs from just under the level down past 0 %.
    QCOMPARE(graph.lines(3), QStringList{"(360,73.75)-(360,-0.5)"});
    QCOMPARE(graph.levelLines(), QStringList{"(360,75)-(1440,75)"});
}

void TestScenarioScene::doubleClick_data()
{
    QTest::addColumn<std::vector<Point>>("points");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QString>("expected");

    // 361 lies within a minute of the point at 360, so that point is removed and 600 stays.
    QTest::newRow("within a minute of a point removes it")
        << std::vector<Point>{{360, 128}, {600, 0}} << QPointF(361, 10) << "600/0";
    // At 300 the curve already shows 50 % from the point at 60, so nothing is added.
    QTest::newRow("at the level in force changes nothing")
        << std::vector<Point>{{60, 128}} << QPointF(300, 50) << "60/128";
    QTest::newRow("beyond the day is clamped to 11:55 and 100 %")
        << std::vector<Point>{} << QPointF(1500, 130) << "1435/255";
    // -30 and -20 clamp to 0 minutes and 0 %, which is inserted before the existing point.
    QTest::newRow("before noon and below 0 % is clamped")
        << std::vector<Point>{{600, 200}} << QPointF(-30, -20) << "0/0 600/200";
    // 40 % gives br 102. The point at 60 is inserted beside the one at 62 instead of removing it.
    QTest::newRow("next to a point off the raster inserts")
        << std::vector<Point>{{62, 200}} << QPointF(60, 40) << "60/102 62/200";
}

void TestScenarioScene::doubleClick()
{
    QFETCH(std::vector<Point>, points);
    QFETCH(QPointF, at);
    Graph graph(points);
    graph.send(QEvent::GraphicsSceneMouseDoubleClick, at);
    QTEST(describe(graph.scenario), "expected");
}

void TestScenarioScene::press_data()
{
    QTest::addColumn<QPointF>("pressAt");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("afterMove");

    // Points at 18:00 with 50 % (br 128) and at midnight with 100 %; every press moves to (400, 30).
    QTest::newRow("on the handle: time and level") << QPointF(360, 50) << "XArrow" << "18:00 / 50%" << "400/77 720/255";
    // The move to (401, 31) snaps to 400 minutes and 30 %, which is br 77. The marker line moves
    // only the time and the level line only the level.
    QTest::newRow("on the marker line: time") << QPointF(365, 20) << "HArrow" << "18:00 / 50%" << "400/128 720/255";
    QTest::newRow("on the level line: level") << QPointF(500, 52) << "VArrow" << "18:00 / 50%" << "360/77 720/255";
    QTest::newRow("inside the step: none") << QPointF(500, 80) << "" << "18:00 / 50%" << "360/128 720/255";
    // A press before the first point, or 5 minutes ahead of it, grabs nothing: there is no arrow
    // and no info, and the move changes nothing.
    QTest::newRow("before the first point: nothing") << QPointF(200, 50) << "" << "" << "360/128 720/255";
    QTest::newRow("5 minutes before a point: nothing") << QPointF(355, 50) << "" << "" << "360/128 720/255";
}

void TestScenarioScene::press()
{
    QFETCH(QPointF, pressAt);
    Graph graph({{360, 128}, {720, 255}});
    // A press alone changes no point; it only picks what the following move will drag.
    graph.send(QEvent::GraphicsSceneMousePress, pressAt);
    QTEST(graph.arrow(), "arrow");
    QTEST(graph.info(), "info");
    graph.send(QEvent::GraphicsSceneMouseMove, {401, 31});
    QTEST(describe(graph.scenario), "afterMove");
    // After the release, the arrow and the info are cleared whatever was grabbed.
    graph.send(QEvent::GraphicsSceneMouseRelease, {401, 31});
    QCOMPARE(graph.arrow(), QString());
    QCOMPARE(graph.info(), QString());
}

void TestScenarioScene::dragOntoPredecessorLevelRemovesPointAtRelease()
{
    Graph graph({{360, 128}, {600, 255}});
    // 100 % at 700 lies on the level line of the point at 600, so only its level moves.
    graph.send(QEvent::GraphicsSceneMousePress, {700, 100});
    QCOMPARE(graph.arrow(), QStringLiteral("VArrow"));
    graph.send(QEvent::GraphicsSceneMouseMove, {700, 51});
    // During the drag the point may share its predecessor's level. It is dropped only at the
    // release, after which the level line starts at 360.
    QCOMPARE(describe(graph.scenario), QStringLiteral("360/128 600/128"));
    graph.send(QEvent::GraphicsSceneMouseRelease, {700, 51});
    QCOMPARE(describe(graph.scenario), QStringLiteral("360/128"));
    QCOMPARE(graph.levelLines(), QStringList{"(360,50)-(1440,50)"});
}

void TestScenarioScene::dragInTimeOntoNeighbourKeepsDraggedPoint()
{
    Graph graph({{360, 128}, {600, 255}, {900, 0}});
    graph.send(QEvent::GraphicsSceneMousePress, {360, 20});
    QCOMPARE(graph.arrow(), QStringLiteral("HArrow"));
    // Past its neighbour the curve stays in time order.
    graph.send(QEvent::GraphicsSceneMouseMove, {700, 20});
    // Dragged from 360 to 700, the point is listed after 600 with its own br 128.
    QCOMPARE(describe(graph.scenario), QStringLiteral("600/255 700/128 900/0"));
    graph.send(QEvent::GraphicsSceneMouseMove, {900, 20});
    // Released on the point at 900, the dragged point stays and the point it covered goes.
    graph.send(QEvent::GraphicsSceneMouseRelease, {900, 20});
    QCOMPARE(describe(graph.scenario), QStringLiteral("600/255 900/128"));
}

void TestScenarioScene::infoWhileDraggingAndAfter()
{
    Graph graph({{0, 255}});
    graph.send(QEvent::GraphicsSceneMousePress, {0, 100});
    // The info reads a 24-hour clock starting at noon: 0 minutes is 12:00, 840 is 02:00 and 1435
    // is 11:55.
    QCOMPARE(graph.info(), QStringLiteral("12:00 / 100%"));
    graph.send(QEvent::GraphicsSceneMouseMove, {840, 50});
    QCOMPARE(graph.info(), QStringLiteral("02:00 / 50%"));
    graph.send(QEvent::GraphicsSceneMouseMove, {1435, 0});
    QCOMPARE(graph.info(), QStringLiteral("11:55 / 0%"));
    graph.send(QEvent::GraphicsSceneMouseRelease, {1435, 0});
    QCOMPARE(graph.info(), QString());
    // The drag has moved the single point to 11:55 at 0 %.
    QCOMPARE(describe(graph.scenario), QStringLiteral("1435/0"));
}

void TestScenarioScene::levelLines_data()
{
    QTest::addColumn<std::vector<Point>>("points");
    QTest::addColumn<QStringList>("expected");

    // With no points, a 0 % line spans the whole day.
    QTest::newRow("empty: 0 % all day") << std::vector<Point>{} << QStringList{"(0,0)-(1440,0)"};
    QTest::newRow("none before the first point") << std::vector<Point>{{60, 128}} << QStringList{"(60,50)-(1440,50)"};
    QTest::newRow("last point at 12:00 and 0 %") << std::vector<Point>{{0, 0}} << QStringList{"(0,0)-(1440,0)"};
    // A 0 % point at noon draws no line of its own. br 1 behaves the same, since it also shows as
    // 0 %.
    QTest::newRow("point at 12:00 and 0 % before another")
        << std::vector<Point>{{0, 0}, {360, 191}} << QStringList{"(360,75)-(1440,75)"};
    QTest::newRow("point at 12:00 that shows 0 % before another")
        << std::vector<Point>{{0, 1}, {360, 191}} << QStringList{"(360,75)-(1440,75)"};
    // At 100 % from noon the first level line starts at 0 and ends where the next point begins.
    QTest::newRow("point at 12:00 and 100 %")
        << std::vector<Point>{{0, 255}, {720, 0}} << QStringList{"(0,100)-(720,100)", "(720,0)-(1440,0)"};
}

void TestScenarioScene::levelLines()
{
    QFETCH(std::vector<Point>, points);
    Graph graph(points);
    QTEST(graph.levelLines(), "expected");
}

namespace {

// The polygon as a scene of its own drawn at the scale of a small editor window.
template <typename Item>
QImage drawn(const QPolygonF& polygon)
{
    // The image is far smaller than the scene, so render scales the graph down, where seams
    // between strips would show up as pixels. The yellow background shows through anything left
    // unpainted.
    QGraphicsScene scene(0, 0, 1517, 788);
    // The scene takes ownership of the item once it is added and deletes it along with itself.
    auto* item = new Item(polygon);
    item->setTransform(ScenarioScene::MATRIX);
    item->setPen(QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    item->setBrush(QColor(QStringLiteral("#e0f0f0ff")));
    scene.addItem(item);
    QImage image(571, 297, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::yellow);
    QPainter painter(&image);
    scene.render(&painter);
    return image;
}

} // namespace

void TestScenarioScene::fillLooksLikeOnePolygon_data()
{
    QTest::addColumn<std::vector<Point>>("points");

    std::vector<Point> dense;
    // A point every 3 minutes, 480 in all, with k * 37 % 256 spreading the brightness over the
    // whole byte range.
    for (int k = 0; k < 1440; k += 3)
        dense.push_back({k, k * 37 % 256});
    QTest::newRow("dense") << dense;
    QTest::newRow("empty") << std::vector<Point>{};
    // As a drag in time and level leaves them until the release.
    QTest::newRow("out of time order") << std::vector<Point>{{600, 200}, {300, 40}, {900, 255}, {899, 0}};
}

// The fill is cut into strips: none of their seams may show, the brush being translucent.
void TestScenarioScene::fillLooksLikeOnePolygon()
{
    QFETCH(std::vector<Point>, points);
    Graph graph(points);
    const QPolygonF polygon = graph.polygon();
    // Both item types draw the same polygon with the same pen and brush, so any pixel difference
    // comes from the way ScenarioFill splits the shape.
    QCOMPARE(drawn<ScenarioFill>(polygon), drawn<QGraphicsPolygonItem>(polygon));
}

// Held at 15:75 (4:15 of a wall clock) and dragged into the hour.
void TestScenarioScene::pointBeyondTheClockIsHeldAndDragged()
{
    // {180, 128, 75} stores hour 3 and minute 75 and is drawn at 255 minutes, where the press
    // lands on its handle.
    Graph graph({{180, 128, 75}, {240, 255}, {1800, 0}});
    graph.send(QEvent::GraphicsSceneMousePress, {255, 50});
    QCOMPARE(graph.arrow(), QStringLiteral("XArrow"));
    // The info shows the stored hour and minute unchanged, hour 3 being 15 o'clock.
    QCOMPARE(graph.info(), QStringLiteral("15:75 / 50%"));
    graph.send(QEvent::GraphicsSceneMouseMove, {300, 50});
    QCOMPARE(graph.info(), QStringLiteral("17:00 / 50%"));
    graph.send(QEvent::GraphicsSceneMouseRelease, {300, 50});
    // Released at 300, the point gets an ordinary time between 240 and 1800.
    QCOMPARE(describe(graph.scenario), QStringLiteral("240/255 300/128 1800/0"));
    QCOMPARE(graph.levelLines(), (QStringList{"(240,100)-(300,100)", "(300,50)-(1800,50)"}));
}

void TestScenarioScene::screenAfterEditsMatchesFreshDrawing_data()
{
    QTest::addColumn<std::vector<Point>>("points");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("expected");

    std::vector<Point> dense;
    // A point every 4 minutes, 360 in all.
    for (int k = 0; k < 1440; k += 4)
        dense.push_back({k, k * 37 % 256});
    // An empty expectation skips the scenario check, so only the pictures and items are compared.
    QTest::newRow("drags and a double-click")
        << dense
        << Steps{pressAt(400, 50), moveTo(400, 90), moveTo(520, 10), moveTo(100, 60), moveTo(700, 100),
                 releaseAt(700, 100)}
               + doubleClickAt(1000, 30)
        << "";
    // 20, 40 and 60 %.
    const std::vector<Point> three{{300, 51}, {600, 102}, {900, 153}};
    // 80 % gives br 204.
    QTest::newRow("add before the first") << three << doubleClickAt(100, 80) << "100/204 300/51 600/102 900/153";
    QTest::newRow("add in the middle") << three << doubleClickAt(450, 80) << "300/51 450/204 600/102 900/153";
    QTest::newRow("add after the last") << three << doubleClickAt(1200, 80) << "300/51 600/102 900/153 1200/204";
    QTest::newRow("add at noon and 0 %") << three << doubleClickAt(0, 0) << "0/0 300/51 600/102 900/153";
    // 40 % equals the br 102 of the following point at 600, so that point is removed.
    QTest::newRow("add at the next level") << three << doubleClickAt(450, 40) << "300/51 450/102 900/153";
    QTest::newRow("remove the first") << three << doubleClickAt(300, 0) << "600/102 900/153";
    QTest::newRow("remove in the middle") << three << doubleClickAt(600, 0) << "300/51 900/153";
    QTest::newRow("remove the last") << three << doubleClickAt(900, 0) << "300/51 600/102";
    QTest::newRow("remove the only one") << std::vector<Point>{{600, 102}} << doubleClickAt(600, 0) << "";
    // Removes 600, adds it back at 40 % (br 102), then removes 300.
    QTest::newRow("remove, then add back")
        << three << doubleClickAt(600, 0) + doubleClickAt(600, 40) + doubleClickAt(300, 0) << "600/102 900/153";
    // Removing 600 leaves 300 and 900 both at br 51, so 900 is removed as well.
    QTest::newRow("removal joins two levels")
        << std::vector<Point>{{300, 51}, {600, 102}, {900, 51}, {1200, 0}} << doubleClickAt(600, 0) << "300/51 1200/0";
    // After the edit, only the later of the two points at 600 remains.
    QTest::newRow("two points at one time")
        << std::vector<Point>{{300, 51}, {600, 102}, {600, 153}, {900, 204}} << doubleClickAt(1200, 0)
        << "300/51 600/153 900/204 1200/0";
    QTest::newRow("add and remove next to two points at one time")
        << std::vector<Point>{{300, 51}, {600, 102}, {600, 153}} << doubleClickAt(450, 80) + doubleClickAt(600, 0)
        << "300/51 450/204";
    // 3:75 after noon lies before 4:00 in the list and after it on the graph.
    const std::vector<Point> beyond{{180, 51, 75}, {240, 102}, {1500, 153}, {15300, 204, 255}};
    // {15300, 204, 255} stores hour 255 and minute 255, which the scenario text lists as 15555.
    QTest::newRow("add next to points beyond the clock")
        << beyond << doubleClickAt(250, 80) + doubleClickAt(1400, 0)
        << "255/51 240/102 250/204 1400/0 1500/153 15555/204";
    QTest::newRow("remove a point beyond the clock")
        << beyond << doubleClickAt(255, 0) + doubleClickAt(240, 0) << "1500/153 15555/204";
}

// Each step repaints only what changed, and an edit rebuilds only the points it changed: what
// stays on the screen must be what a repaint of the whole graph shows, and what an editor opened
// on the result shows.
void TestScenarioScene::screenAfterEditsMatchesFreshDrawing()
{
    QFETCH(std::vector<Point>, points);
    QFETCH(Steps, steps);
    QFETCH(QString, expected);
    Graph graph(points);
    graph.show();
    for (const Step& step : steps) {
        graph.send(step.type, step.at);
        Graph::settle();
    }
    // The scenario is checked only when the row names an expected result.
    if (!expected.isEmpty())
        QCOMPARE(describe(graph.scenario), expected);
    // Compares the viewport with a drawing of it made afresh; a non-empty text describes where the
    // two differ.
    const QString difference = ScreenPicture::differenceFromFreshDrawing(graph.view()->viewport());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // A second editor built from the result must hold the same items and, once shown, paint the
    // same pixels.
    Graph fresh(pointsOf(graph.scenario));
    QCOMPARE(graph.polygon(), fresh.polygon());
    QCOMPARE(graph.lines(3), fresh.lines(3));
    QCOMPARE(graph.levelLines(), fresh.levelLines());
    QCOMPARE(graph.handles(), fresh.handles());
    fresh.show();
    QCOMPARE(graph.repainted(), fresh.repainted());
}

// The scene repaints what its edits change; a new size of the view repaints all of it.
void TestScenarioScene::resizedEditorShowsTheGraphAnew()
{
    Graph graph({{300, 51}, {600, 102}});
    graph.show();
    const QImage before = graph.onScreen();
    graph.editor->resize(graph.editor->size() * 1.5);
    Graph::settle();
    // The size check confirms the grab followed the larger viewport before the picture is
    // compared.
    QVERIFY(graph.onScreen().size() != before.size());
    const QString difference = ScreenPicture::differenceFromFreshDrawing(graph.view()->viewport());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(TestScenarioScene)
#include "tst_scenarioscene.moc"

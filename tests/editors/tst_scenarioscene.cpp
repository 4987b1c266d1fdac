// The scenario graph driven by scene mouse events, in graph units (minutes after noon, percent).
#include "scenario.h"
#include "scenariofill.h"
#include "scenarioscene.h"
#include "sceneryeditor.h"
#include "screenpicture.h"
#include "settings.h"

#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGraphicsPolygonItem>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

struct Point
{
    int time;
    int br;
};

Scenario scenarioWith(const std::vector<Point>& points)
{
    Scenario s(7);
    for (const Point& p : points) {
        LumiEvent e;
        e.hour = static_cast<std::uint8_t>(p.time / 60);
        e.minute = static_cast<std::uint8_t>(p.time % 60);
        e.br = static_cast<std::uint8_t>(p.br);
        s.events.push_back(e);
    }
    return s;
}

QString describe(const Scenario& s)
{
    QStringList parts;
    for (const LumiEvent& e : s.events)
        parts << QStringLiteral("%1/%2").arg(e.time()).arg(e.br);
    return parts.join(QLatin1Char(' '));
}

QString describe(const QLineF& line)
{
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2());
}

// The editor that shows the graph, on a scenario of its own.
struct Graph
{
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

    void send(QEvent::Type type, const QPointF& graph)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(ScenarioScene::MATRIX.map(graph));
        event.setButton(Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        QCoreApplication::sendEvent(scene, &event);
    }

    QString info() const { return editor->findChild<QLineEdit*>("infoField")->text(); }

    ScenarioFill* fill() const
    {
        for (QGraphicsItem* item : static_cast<QGraphicsScene*>(scene)->items()) {
            if (auto* polygon = qgraphicsitem_cast<ScenarioFill*>(item))
                return polygon;
        }
        return nullptr;
    }

    // Lines of the given pen width, in graph units, ordered by their start.
    QStringList lines(double penWidth) const
    {
        std::vector<QLineF> found;
        for (QGraphicsItem* item : static_cast<QGraphicsScene*>(scene)->items()) {
            auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item);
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
            if (pixmap == nullptr || pixmap->parentItem() != nullptr)
                continue;
            const QSize size = pixmap->pixmap().size();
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

Q_DECLARE_METATYPE(std::vector<Point>)

class TestScenarioScene : public QObject
{
    Q_OBJECT
private slots:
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
    void screenAfterDragsMatchesFreshDrawing();
};

void TestScenarioScene::doubleClickOnEmptyGraphDrawsTheStep()
{
    Graph graph({});
    QCOMPARE(graph.fill()->polygon(), QPolygonF({{1440, 0}, {1440, 100}, {0, 100}, {0, 0}, {1440, 0}, {1440, 100}}));

    graph.send(QEvent::GraphicsSceneMouseDoubleClick, {361.3, 74.2});
    QCOMPARE(describe(graph.scenario), QStringLiteral("360/191"));
    QCOMPARE(graph.scenario.events.front().hour, std::uint8_t(6));
    QCOMPARE(graph.fill()->polygon(), QPolygonF({{1440, 0}, {1440, 100}, {0, 100}, {0, 0}, {360, 0}, {360, 75},
                                                  {1440, 75}, {1440, 100}}));
    QCOMPARE(graph.lines(3), QStringList{"(360,73.75)-(360,-0.5)"});
    QCOMPARE(graph.levelLines(), QStringList{"(360,75)-(1440,75)"});
    QCOMPARE(graph.fill()->transform(), ScenarioScene::MATRIX);
}

void TestScenarioScene::doubleClick_data()
{
    QTest::addColumn<std::vector<Point>>("points");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QString>("expected");

    QTest::newRow("within a minute of a point removes it")
        << std::vector<Point>{{360, 128}, {600, 0}} << QPointF(361, 10) << "600/0";
    QTest::newRow("at the level in force changes nothing")
        << std::vector<Point>{{60, 128}} << QPointF(300, 50) << "60/128";
    QTest::newRow("beyond the day is clamped to 11:55 and 100 %")
        << std::vector<Point>{} << QPointF(1500, 130) << "1435/255";
    QTest::newRow("before noon and below 0 % is clamped")
        << std::vector<Point>{{600, 200}} << QPointF(-30, -20) << "0/0 600/200";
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
    QTest::newRow("on the marker line: time") << QPointF(365, 20) << "HArrow" << "18:00 / 50%" << "400/128 720/255";
    QTest::newRow("on the level line: level") << QPointF(500, 52) << "VArrow" << "18:00 / 50%" << "360/77 720/255";
    QTest::newRow("inside the step: none") << QPointF(500, 80) << "" << "18:00 / 50%" << "360/128 720/255";
    QTest::newRow("before the first point: nothing") << QPointF(200, 50) << "" << "" << "360/128 720/255";
    QTest::newRow("5 minutes before a point: nothing") << QPointF(355, 50) << "" << "" << "360/128 720/255";
}

void TestScenarioScene::press()
{
    QFETCH(QPointF, pressAt);
    Graph graph({{360, 128}, {720, 255}});
    graph.send(QEvent::GraphicsSceneMousePress, pressAt);
    QTEST(graph.arrow(), "arrow");
    QTEST(graph.info(), "info");
    graph.send(QEvent::GraphicsSceneMouseMove, {401, 31});
    QTEST(describe(graph.scenario), "afterMove");
    graph.send(QEvent::GraphicsSceneMouseRelease, {401, 31});
    QCOMPARE(graph.arrow(), QString());
    QCOMPARE(graph.info(), QString());
}

void TestScenarioScene::dragOntoPredecessorLevelRemovesPointAtRelease()
{
    Graph graph({{360, 128}, {600, 255}});
    graph.send(QEvent::GraphicsSceneMousePress, {700, 100});
    QCOMPARE(graph.arrow(), QStringLiteral("VArrow"));
    graph.send(QEvent::GraphicsSceneMouseMove, {700, 51});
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
    QCOMPARE(describe(graph.scenario), QStringLiteral("600/255 700/128 900/0"));
    graph.send(QEvent::GraphicsSceneMouseMove, {900, 20});
    graph.send(QEvent::GraphicsSceneMouseRelease, {900, 20});
    QCOMPARE(describe(graph.scenario), QStringLiteral("600/255 900/128"));
}

void TestScenarioScene::infoWhileDraggingAndAfter()
{
    Graph graph({{0, 255}});
    graph.send(QEvent::GraphicsSceneMousePress, {0, 100});
    QCOMPARE(graph.info(), QStringLiteral("12:00 / 100%"));
    graph.send(QEvent::GraphicsSceneMouseMove, {840, 50});
    QCOMPARE(graph.info(), QStringLiteral("02:00 / 50%"));
    graph.send(QEvent::GraphicsSceneMouseMove, {1435, 0});
    QCOMPARE(graph.info(), QStringLiteral("11:55 / 0%"));
    graph.send(QEvent::GraphicsSceneMouseRelease, {1435, 0});
    QCOMPARE(graph.info(), QString());
    QCOMPARE(describe(graph.scenario), QStringLiteral("1435/0"));
}

void TestScenarioScene::levelLines_data()
{
    QTest::addColumn<std::vector<Point>>("points");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty: 0 % all day") << std::vector<Point>{} << QStringList{"(0,0)-(1440,0)"};
    QTest::newRow("none before the first point") << std::vector<Point>{{60, 128}} << QStringList{"(60,50)-(1440,50)"};
    QTest::newRow("last point at 12:00 and 0 %") << std::vector<Point>{{0, 0}} << QStringList{"(0,0)-(1440,0)"};
    QTest::newRow("point at 12:00 and 0 % before another")
        << std::vector<Point>{{0, 0}, {360, 191}} << QStringList{"(360,75)-(1440,75)"};
    QTest::newRow("point at 12:00 that shows 0 % before another")
        << std::vector<Point>{{0, 1}, {360, 191}} << QStringList{"(360,75)-(1440,75)"};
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
    QGraphicsScene scene(0, 0, 1517, 788);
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
    const QPolygonF polygon = graph.fill()->polygon();
    QCOMPARE(drawn<ScenarioFill>(polygon), drawn<QGraphicsPolygonItem>(polygon));
}

// Each step repaints only what changed: what stays on the screen must be what a fresh drawing
// of the final state shows.
void TestScenarioScene::screenAfterDragsMatchesFreshDrawing()
{
    std::vector<Point> points;
    for (int k = 0; k < 1440; k += 4)
        points.push_back({k, k * 37 % 256});
    Graph graph(points);
    graph.editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(graph.editor.get()));
    QGraphicsView* view = graph.editor->findChild<QGraphicsView*>("graphicsView");
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    settle();
    graph.send(QEvent::GraphicsSceneMousePress, {400, 50});
    for (const QPointF& to : {QPointF(400, 90), QPointF(520, 10), QPointF(100, 60), QPointF(700, 100)}) {
        graph.send(QEvent::GraphicsSceneMouseMove, to);
        settle();
    }
    graph.send(QEvent::GraphicsSceneMouseRelease, {700, 100});
    settle();
    graph.send(QEvent::GraphicsSceneMouseDoubleClick, {1000, 30});
    settle();

    const QString difference = ScreenPicture::differenceFromFreshDrawing(view->viewport());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(TestScenarioScene)
#include "tst_scenarioscene.moc"

// The site map scene under the mouse: selecting, dragging knees, labels and whole areas, and
// drawing.
#include "areapoints.h"
#include "scenefixture.h"
#include "screenpicture.h"

#include <QPaintEvent>

namespace {

// Id of group(4), whose area lies far from groups 0 and 2 in the repaint tests; change(),
// showBuiltArea and setSelectGroup take it as they take group0 and group2.
const int group4 = RegistryFixture::idOf(1, 1, 4);

// The rectangles that a widget's paints cover, one for each paint: Qt's view paints all that lies
// in the rectangle around the paint's region.
class PaintedRects : public QObject
{
public:
    // Filters from construction on, so only paints after this object exists are recorded; a test
    // creates it just before the step it measures.
    explicit PaintedRects(QWidget* widget) { widget->installEventFilter(this); }

    QVector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the bounding rectangle is kept, not the region, since that rectangle is what the
        // view repaints.
        if (event->type() == QEvent::Paint)
            rects << static_cast<QPaintEvent*>(event)->region().boundingRect();
        // Returning false lets every paint go on to the widget, so recording never changes what is
        // drawn.
        return false;
    }
};

// Delivers posted events first, such as pending update requests, then processes the paints they
// cause, so the viewport shows the current state before a test inspects it.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Each test function runs between init and cleanup, so it starts from a fresh fixture scene, view,
// groups and signal log.
class TestScene : public QObject, public SceneFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void placeholderFixesTheFrame();
    void fitInViewScalesUniformly();
    void pressSelectsAndPictureDeselects();
    void pressOnEmptyGroundChangesNothing();
    void kneeDragFollowsPointer();
    void screenAfterStepMatchesFreshDrawing_data();
    void screenAfterStepMatchesFreshDrawing();
    void farSelectionPaintsEachAreaOnItsOwn();
    void doubleClickOnEdgeAddsKnee_data();
    void doubleClickOnEdgeAddsKnee();
    void labelDragMovesLabelPoint();
    void polygonDragMovesWholeArea();
    void droppedPolygonTakesKneesOnItsNewPlace();
    void moveWithoutButtonEndsTheDrag_data();
    void moveWithoutButtonEndsTheDrag();
    void dragEndsWhenItsItemsGo_data();
    void dragEndsWhenItsItemsGo();
    void unreadablePictureKeepsFrameAndAreas_data();
    void unreadablePictureKeepsFrameAndAreas();
    void kneeReleaseThinsPolygon_data();
    void kneeReleaseThinsPolygon();
    void optimizePolygon_data();
    void optimizePolygon();
    void labelFontAndColourReachEveryArea();
    void replacingPictureKeepsAreaItems();
    void groupsOutliveTheScene();
    void areasComeBackAfterAllWereRemoved();
};

// The placeholder frame is 4096 x 2614; a square 1000 x 1000 picture is scaled to the frame's
// height, 2614, on both sides, and the scene rectangle shrinks to match.
void TestScene::placeholderFixesTheFrame()
{
    QCOMPARE(scene->sceneRect(), QRectF(0, 0, 4096, 2614));
    QPixmap site(1000, 1000);
    site.fill(Qt::darkGreen);

    scene->setPixmap(&site);

    QCOMPARE(scene->sceneRect(), QRectF(0, 0, 2614, 2614));
    QCOMPARE(scene->picture->pixmap().size(), QSize(2614, 2614));
}

// A scale of 0.25 fits the 4096-wide frame into the view. The scene origin maps to the viewport's
// top-left corner, so view and scene points in later tests differ only by that factor.
void TestScene::fitInViewScalesUniformly()
{
    QCOMPARE(view->transform(), QTransform::fromScale(0.25, 0.25));
    QCOMPARE(view->mapToScene(QPoint(0, 0)), QPointF(0, 0));
}

// newArea at (1000, 1000) builds the square with knees from (800, 800) to (1200, 1200); unselected
// it has a pen width of 5.
void TestScene::pressSelectsAndPictureDeselects()
{
    group(0).newArea(scene, QPointF(1000, 1000));
    QCOMPARE(group(0).groupArea->polygonItem->pen().width(), 5);
    signalLog.clear();

    // A press inside the square selects it: one change signal for group0, and a green pen of width
    // 10.
    click(QPointF(1000, 1100));

    QCOMPARE(signalLog, QStringList{change(group0)});
    QCOMPARE(group(0).groupArea->polygonItem->pen().color(), QColor("#ff00ff00"));
    QCOMPARE(group(0).groupArea->polygonItem->pen().width(), 10);
    signalLog.clear();

    // A press on bare picture deselects, emitting change(-1) twice and turning the pen blue.
    click(QPointF(3000, 2000));

    QCOMPARE(signalLog, (QStringList{change(-1), change(-1)}));
    QCOMPARE(group(0).groupArea->polygonItem->pen().color(), QColor("#ff0000ff"));
    signalLog.clear();

    // With nothing selected a second press on the picture emits nothing.
    click(QPointF(3000, 2000));

    QVERIFY(signalLog.isEmpty());
}

void TestScene::pressOnEmptyGroundChangesNothing()
{
    group(0).newArea(scene, QPointF(1000, 1000));
    click(QPointF(1000, 1100));
    signalLog.clear();

    // y = 2700 lies below the 2614-high frame, so the press hits neither area nor picture and the
    // selection stays.
    click(QPointF(1000, 2700));

    QVERIFY(signalLog.isEmpty());
    QCOMPARE(group(0).groupArea->polygonItem->pen().width(), 10);

    // A double-click at the same spot does deselect, with the same two change(-1) signals a press
    // on the picture gives.
    doubleClick(QPointF(1000, 2700));

    QCOMPARE(signalLog, (QStringList{change(-1), change(-1)}));
}

void TestScene::kneeDragFollowsPointer()
{
    showAreaInEditMode();
    Settings::Area* shared = group(0).area.get();

    // (1200, 1200) is knee 2 of the square; pressing on it shows the open hand.
    press(QPointF(1200, 1200));
    QCOMPARE(view->viewport()->cursor().shape(), Qt::OpenHandCursor);
    moveTo(QPointF(1240, 1220));
    // Each move writes the knee straight into the shared Settings::Area, before any release.
    QCOMPARE(kneesOf(*shared).at(2), QPointF(1240, 1220));
    // The items follow the pointer without being built again.
    const GroupArea* duringDrag = group(0).groupArea.get();
    QCOMPARE(duringDrag->polygonItem->polygon().at(2), QPointF(1240, 1220));
    // Handle k's edge starts at knee k and handle k-1's edge ends there, so moving knee 2 moves
    // the start of edge 2 and the end of edge 1.
    QCOMPARE(duringDrag->getPolygonHandle(2)->edge->line().p1(), QPointF(1240, 1220));
    QCOMPARE(duringDrag->getPolygonHandle(1)->edge->line().p2(), QPointF(1240, 1220));
    moveTo(QPointF(1300, 1240));
    QCOMPARE(group(0).groupArea.get(), duringDrag);
    release(QPointF(1300, 1240));

    // Only knee 2 moved; the stored area is still the same object the group pointed at before the
    // drag.
    QCOMPARE(kneesOf(storedArea(0)), (Knees{{800, 800}, {1200, 800}, {1300, 1240}, {800, 1200}}));
    QCOMPARE(&storedArea(0), shared);
    // Only the release builds the area again, and selects it in edit mode.
    QCOMPARE(signalLog, (QStringList{change(-1), change(group0)}));
    QCOMPARE(group(0).groupArea->handles.size(), std::size_t(4));
    QCOMPARE(group(0).groupArea->polygon.at(2), QPointF(1300, 1240));
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

void TestScene::screenAfterStepMatchesFreshDrawing_data()
{
    // selected is the group selected or edited before the step, or -1 for none; released tells
    // whether the pointer is let go before the screen is compared; zoom scales the view on top of
    // its 0.25 fit.
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("inEdit");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("released");
    QTest::addColumn<double>("zoom");

    // Group 0 has the square around (1000, 1000), group 2 the one around (1200, 1100) on top,
    // group 4 the one around (3400, 1800), far from both.
    QTest::newRow("select") << -1 << false << QPointF(900, 900) << QPointF(900, 900) << true << 1.0;
    // (1350, 1250) is right of group 0's square but inside group 2's, which spans 1000 to 1400
    // across and 900 to 1300 down.
    QTest::newRow("selection moves to the area on top")
        << group0 << false << QPointF(1350, 1250) << QPointF(1350, 1250) << true << 1.0;
    // (3400, 1900) lies in group 4's square, 3200 to 3600 across and 1600 to 2000 down.
    QTest::newRow("selection moves to a far area")
        << group0 << false << QPointF(3400, 1900) << QPointF(3400, 1900) << true << 1.0;
    QTest::newRow("picture deselects") << group0 << false << QPointF(3000, 2000) << QPointF(3000, 2000) << true << 1.0;
    // (1400, 1300) is group 2's bottom-right knee; the screen is compared while the button is
    // still held.
    QTest::newRow("knee dragged, not yet dropped")
        << group2 << true << QPointF(1400, 1300) << QPointF(1480, 1340) << false << 1.0;
    // (1000, 900) is group 2's top-left knee, dragged inwards over group 0's square.
    QTest::newRow("knee dragged inwards") << group2 << true << QPointF(1000, 900) << QPointF(1160, 1020) << false << 1.0;
    // Close up, a pixel per unit: the outline is wider than the view's repaint margin, and the
    // edge from the knee above turns flat, so its outline passes above that knee.
    QTest::newRow("knee dragged out sideways, close up")
        << group2 << true << QPointF(1400, 1300) << QPointF(1700, 1000) << false << 4.0;
}

void TestScene::screenAfterStepMatchesFreshDrawing()
{
    QFETCH(int, selected);
    QFETCH(bool, inEdit);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, released);
    QFETCH(double, zoom);
    // As on the main window: the scene tells the view what to repaint.
    view->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    // Centring on (1200, 1100), the middle of group 2's square, keeps the dragged knee in view at
    // the higher zoom.
    if (zoom != 1.0) {
        view->scale(zoom, zoom);
        view->centerOn(1200, 1100);
    }
    group(0).newArea(scene, QPointF(1000, 1000));
    group(2).newArea(scene, QPointF(1200, 1100));
    group(4).newArea(scene, QPointF(3400, 1800));
    for (const int id : {group0, group2, group4})
        scene->showBuiltArea(id);
    // Edit mode is set through setEditGroup, plain selection through setSelectGroup; -1 without
    // edit mode leaves nothing selected.
    if (inEdit)
        scene->setEditGroup(selected, true);
    else if (selected >= 0)
        scene->setSelectGroup(selected, true);
    // A full repaint, settled, makes the starting screen exact, so any stale pixels left after the
    // step come from the scene's own update requests.
    view->viewport()->update();
    settle();

    press(from);
    if (to != from)
        moveTo(to);
    if (released)
        release(to);
    settle();

    // An empty difference means every viewport pixel matches a drawing made from scratch.
    const QString difference = ScreenPicture::differenceFromFreshDrawing(view->viewport());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // A drag left open for the comparison is finished afterwards, so the test does not end with
    // the button held.
    if (!released)
        release(to);
}

// One paint of both would take in all of the map between them, on a city's map thousands of
// areas.
void TestScene::farSelectionPaintsEachAreaOnItsOwn()
{
    view->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    group(0).newArea(scene, QPointF(1000, 1000));
    group(4).newArea(scene, QPointF(3400, 1800));
    click(QPointF(1000, 1100));
    settle();
    // Created after the first selection has settled, so only paints caused by the second click are
    // recorded.
    const PaintedRects painted(view->viewport());

    click(QPointF(3400, 1900));
    settle();

    QCOMPARE(group(4).groupArea->polygonItem->pen().width(), 10);
    // (2200, 1400) is the midpoint between the two squares' centres, (1000, 1000) and (3400,
    // 1800).
    const QPoint between = view->mapFromScene(QPointF(2200, 1400));
    QRegion covered;
    for (const QRect& rect : painted.rects) {
        QVERIFY2(!rect.contains(between), qPrintable(QStringLiteral("a paint of %1 x %2 at %3, %4 takes in the map between")
                                                         .arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y())));
        covered += rect;
    }
    // Between them, the recorded paints must still cover both the area losing the selection and
    // the one gaining it.
    QVERIFY(covered.contains(view->mapFromScene(QPointF(1000, 1000))));
    QVERIFY(covered.contains(view->mapFromScene(QPointF(3400, 1800))));
}

void TestScene::doubleClickOnEdgeAddsKnee_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<Knees>("expected");

    // (1200, 1000) is the middle of the edge from knee 1, (1200, 800), to knee 2, (1200, 1200);
    // the new knee goes in between, at index 2.
    QTest::newRow("edge from knee 1") << QPointF(1200, 1000)
                                      << Knees{{800, 800}, {1200, 800}, {1200, 1000}, {1200, 1200}, {800, 1200}};
    // (800, 1000) lies on the edge from the last knee back to the first, so the new knee goes to
    // the end of the list.
    QTest::newRow("closing edge appends") << QPointF(800, 1000)
                                          << Knees{{800, 800}, {1200, 800}, {1200, 1200}, {800, 1200}, {800, 1000}};
}

void TestScene::doubleClickOnEdgeAddsKnee()
{
    QFETCH(QPointF, point);
    QFETCH(Knees, expected);
    showAreaInEditMode();

    doubleClick(point);

    QCOMPARE(kneesOf(storedArea(0)), expected);
    // The added knee rebuilds the area in edit mode, so the selection is dropped and given back,
    // and five handles are built.
    QCOMPARE(signalLog, (QStringList{change(-1), change(group0)}));
    QCOMPARE(group(0).groupArea->handles.size(), std::size_t(5));
}

void TestScene::labelDragMovesLabelPoint()
{
    showAreaInEditMode();
    const QGraphicsSimpleTextItem* label = group(0).groupArea->label;
    // The label sits at the area's label point, (800, 800); (900, 880) is a point on its text.
    const QPointF grip(900, 880);
    QCOMPARE(scene->itemAt(grip, QTransform()), label);

    drag(grip, grip + QPointF(100, 60));

    // The label point moves by the drag, (100, 60), from (800, 800) to (900, 860); knees stay and
    // no signal is emitted.
    QCOMPARE(storedArea(0).labelOffset.x, 900.0);
    QCOMPARE(storedArea(0).labelOffset.y, 860.0);
    QCOMPARE(kneesOf(storedArea(0)), square);
    QCOMPARE(label->pos(), QPointF(900, 860));
    QVERIFY(signalLog.isEmpty());
}

void TestScene::polygonDragMovesWholeArea()
{
    showAreaInEditMode();

    // A press inside the polygon dragged by (200, 100) moves every knee by that much.
    drag(QPointF(1000, 1100), QPointF(1200, 1200));

    QCOMPARE(kneesOf(storedArea(0)), (Knees{{1000, 900}, {1400, 900}, {1400, 1300}, {1000, 1300}}));
    // The label point moves with the knees, from (800, 800) to (1000, 900).
    QCOMPARE(storedArea(0).labelOffset.x, 1000.0);
    QCOMPARE(storedArea(0).labelOffset.y, 900.0);
    // The items are rebuilt on the new place and stay in edit mode.
    QCOMPARE(group(0).groupArea->polygonItem->pos(), QPointF(0, 0));
    QCOMPARE(group(0).groupArea->polygon, QPolygonF(Knees{{1000, 900}, {1400, 900}, {1400, 1300}, {1000, 1300}}.toVector()));
    QCOMPARE(group(0).groupArea->handles.size(), std::size_t(4));
    QCOMPARE(signalLog, (QStringList{change(-1), change(group0)}));

    // A second drag of the moved knee (1400, 1300) only works if the handles were built on the new
    // knee places.
    drag(QPointF(1400, 1300), QPointF(1440, 1340));

    QCOMPARE(kneesOf(storedArea(0)).at(2), QPointF(1440, 1340));
}

void TestScene::droppedPolygonTakesKneesOnItsNewPlace()
{
    showAreaInEditMode();
    // A drag of (600, 0) moves the square to 1400 to 1800 across.
    drag(QPointF(1000, 1100), QPointF(1600, 1100));
    QCOMPARE(kneesOf(storedArea(0)), (Knees{{1400, 800}, {1800, 800}, {1800, 1200}, {1400, 1200}}));
    // Saved and edited again: the new handles must lie on the knees where they are now.
    scene->storeGroup();
    scene->editGroup();
    signalLog.clear();

    // The middle of the right edge as it is shown now.
    doubleClick(QPointF(1800, 1000));

    // The double-click lands on the right edge's new place, so a knee is inserted between knees 1
    // and 2 at x = 1800.
    QCOMPARE(kneesOf(storedArea(0)), (Knees{{1400, 800}, {1800, 800}, {1800, 1000}, {1800, 1200}, {1400, 1200}}));
    QCOMPARE(group(0).groupArea->handles.size(), std::size_t(5));
}

void TestScene::moveWithoutButtonEndsTheDrag_data()
{
    QTest::addColumn<QPointF>("grip");
    QTest::addColumn<Knees>("knees");

    // Both rows move the grip by (100, 0) before the drag ends: the polygon row shifts all knees
    // 100 to the right, the knee row moves knee 2 from (1200, 1200) to (1300, 1200).
    QTest::newRow("polygon") << QPointF(1000, 1100) << Knees{{900, 800}, {1300, 800}, {1300, 1200}, {900, 1200}};
    QTest::newRow("knee") << QPointF(1200, 1200) << Knees{{800, 800}, {1200, 800}, {1300, 1200}, {800, 1200}};
}

void TestScene::moveWithoutButtonEndsTheDrag()
{
    QFETCH(QPointF, grip);
    QFETCH(Knees, knees);
    showAreaInEditMode();
    press(grip);
    moveTo(grip + QPointF(100, 0));

    // The release went to another window; the pointer then moves on over the map.
    QGraphicsSceneMouseEvent hover(QEvent::GraphicsSceneMouseMove);
    // A move without any button ends the drag where the last held move left it; this move and the
    // later release at (800, 600) from the grip change nothing.
    hover.setScenePos(grip + QPointF(600, 400));
    hover.setButtons(Qt::NoButton);
    QApplication::sendEvent(scene, &hover);
    release(grip + QPointF(800, 600));

    QCOMPARE(kneesOf(storedArea(0)), knees);
    // The drag is fully ended: item position back to (0, 0), points rebuilt, arrow cursor.
    QCOMPARE(group(0).groupArea->polygonItem->pos(), QPointF(0, 0));
    QCOMPARE(group(0).groupArea->polygon, QPolygonF(knees.toVector()));
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// What happens to the area while the button is held, as the program does it beneath a drag.
enum class Meanwhile { ItemsBuiltAnew, EditModeLeft, HandlesBuiltAnew };
Q_DECLARE_METATYPE(Meanwhile)

void TestScene::dragEndsWhenItsItemsGo_data()
{
    QTest::addColumn<QPointF>("grip");
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<Knees>("points");

    const QPointF knee(1200, 1200);
    const QPointF inside(1000, 1100);
    const QPointF label(900, 880);
    // storedPoints and shownPoints give the four knees followed by the label point, so the fifth
    // point here is the unmoved label point (800, 800).
    const Knees unmoved = square + Knees{{800, 800}};
    // The first step stored the knee; the drag ends there.
    const Knees kneeAtFirstStep{{800, 800}, {1200, 800}, {1240, 1220}, {800, 1200}, {800, 800}};
    // Linking the stored records builds the areas anew.
    QTest::newRow("knee, items built anew") << knee << Meanwhile::ItemsBuiltAnew << kneeAtFirstStep;
    QTest::newRow("area, items built anew") << inside << Meanwhile::ItemsBuiltAnew << unmoved;
    QTest::newRow("label, items built anew") << label << Meanwhile::ItemsBuiltAnew << unmoved;
    // Saved, or another area made, from the keyboard: an area or label goes back.
    QTest::newRow("knee, edit mode left") << knee << Meanwhile::EditModeLeft << kneeAtFirstStep;
    QTest::newRow("area, edit mode left") << inside << Meanwhile::EditModeLeft << unmoved;
    QTest::newRow("label, edit mode left") << label << Meanwhile::EditModeLeft << unmoved;
    // The context menu of the edited area builds its handles anew on the same items: the drag
    // goes on to the release.
    QTest::newRow("knee, handles built anew")
        << knee << Meanwhile::HandlesBuiltAnew << Knees{{800, 800}, {1200, 800}, {1300, 1260}, {800, 1200}, {800, 800}};
    // A whole-area drag moves all knees and the label point by (100, 60).
    QTest::newRow("area, handles built anew")
        << inside << Meanwhile::HandlesBuiltAnew << Knees{{900, 860}, {1300, 860}, {1300, 1260}, {900, 1260}, {900, 860}};
    // A label drag leaves the square and moves only the label point, to (900, 860).
    QTest::newRow("label, handles built anew") << label << Meanwhile::HandlesBuiltAnew << (square + Knees{{900, 860}});
}

void TestScene::dragEndsWhenItsItemsGo()
{
    QFETCH(QPointF, grip);
    QFETCH(Meanwhile, meanwhile);
    QFETCH(Knees, points);
    showAreaInEditMode();
    press(grip);
    // The first step, by (40, 20), already stores a knee move, which the knee rows expect to
    // survive.
    moveTo(grip + QPointF(40, 20));

    switch (meanwhile) {
    case Meanwhile::ItemsBuiltAnew:
        // Without a point, newArea builds the group's items again from its existing area.
        group(0).newArea(scene);
        break;
    case Meanwhile::EditModeLeft:
        scene->storeGroup();
        break;
    case Meanwhile::HandlesBuiltAnew:
        scene->setEditGroup(group0, true);
        break;
    }
    // The second step and the release either continue the drag or must be ignored, depending on
    // the case.
    moveTo(grip + QPointF(100, 60));
    release(grip + QPointF(100, 60));

    // The stored record and the shown items must agree on knees and label point in every case.
    QCOMPARE(storedPoints(&storedArea(0)), points);
    QCOMPARE(shownPoints(group(0).groupArea.get()), points);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

void TestScene::unreadablePictureKeepsFrameAndAreas_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::newRow("after the placeholder") << true;
    QTest::newRow("as the first picture") << false;
}

void TestScene::unreadablePictureKeepsFrameAndAreas()
{
    QFETCH(bool, shownBefore);
    if (!shownBefore) {
        // A fresh scene whose first picture is the unreadable one, so it never had the
        // placeholder.
        scene = new Scene(view);
        view->setScene(scene);
        scene->initView(view);
    }
    const QRectF frame = scene->sceneRect();
    QGraphicsPixmapItem* shown = scene->picture;
    QPixmap unreadable;
    // Loading from a path that does not exist fails and leaves the pixmap null.
    QVERIFY(!unreadable.load(QStringLiteral("/nonexistent/site.png")));

    scene->setPixmap(&unreadable);

    if (shownBefore) {
        // After the placeholder, an unreadable picture keeps the existing picture item and frame.
        QCOMPARE(scene->picture, shown);
        QCOMPARE(scene->sceneRect(), frame);
    }
    QVERIFY(scene->picture != nullptr);
    // Without a frame no knee lies "on the picture": the area must stay all the same.
    Settings::Area area;
    area.knees = {{100, 100}, {500, 100}, {500, 500}};
    // With no frame, a triangle with knees 400 units apart is reported unchanged and keeps all
    // three knees.
    QCOMPARE(scene->optimizePolygon(area), false);
    QCOMPARE(area.knees.size(), std::size_t(3));
}

void TestScene::kneeReleaseThinsPolygon_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<Knees>("expected");

    // Knee 1, (1200, 800), is dropped 40 units from its successor (1200, 1200) and goes, leaving
    // three knees.
    QTest::newRow("dragged knee onto its successor goes")
        << QPointF(1200, 800) << QPointF(1200, 1160) << Knees{{800, 800}, {1200, 1200}, {800, 1200}};
    // Knee 2 is dropped 40 units from its predecessor (1200, 800); the predecessor goes and the
    // moved knee stays at (1200, 840).
    QTest::newRow("predecessor of the dragged knee goes")
        << QPointF(1200, 1200) << QPointF(1200, 840) << Knees{{800, 800}, {1200, 840}, {800, 1200}};
}

void TestScene::kneeReleaseThinsPolygon()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(Knees, expected);
    showAreaInEditMode();

    press(from);
    moveTo(to);
    // While the button is held nothing is thinned; only the release removes a knee.
    QCOMPARE(storedArea(0).knees.size(), std::size_t(4));
    release(to);

    QCOMPARE(kneesOf(storedArea(0)), expected);
    // The release rebuilds the handles for the three remaining knees.
    QCOMPARE(group(0).groupArea->handles.size(), std::size_t(3));
}

void TestScene::optimizePolygon_data()
{
    QTest::addColumn<Knees>("knees");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<Knees>("expected");

    // An empty area stays empty and counts as unchanged, but a single knee is cleared and counts
    // as changed.
    QTest::newRow("no knees") << Knees{} << false << Knees{};
    QTest::newRow("single knee") << Knees{{100, 100}} << true << Knees{};
    QTest::newRow("square stays") << square << false << square;
    // (100, 100) and (175, 100) are exactly 75 apart, so the first of the pair goes: the limit
    // includes 75.
    QTest::newRow("75 units apart counts as too close")
        << Knees{{100, 100}, {175, 100}, {175, 400}} << true << Knees{{175, 100}, {175, 400}};
    // The last knee, (130, 140), is 50 from the first, (100, 100), across the closing edge, so the
    // last one goes.
    QTest::newRow("closing pair drops the last knee")
        << Knees{{100, 100}, {500, 100}, {130, 140}} << true << Knees{{100, 100}, {500, 100}};
    // The knees lie 50, 50 and about 45 apart, all under 75, so none is left.
    QTest::newRow("triangle within 75 units loses everything")
        << Knees{{100, 100}, {150, 100}, {120, 140}} << true << Knees{};
    // (4096, 2614) is the frame's far corner; a knee exactly on the border counts as on the
    // picture.
    QTest::newRow("one knee on the picture border keeps the area")
        << Knees{{4096, 2614}, {5000, 2614}, {5000, 3000}} << false << Knees{{4096, 2614}, {5000, 2614}, {5000, 3000}};
    // Every x exceeds 4096, so no knee lies on the picture and the area is emptied.
    QTest::newRow("no knee on the picture") << Knees{{4200, 100}, {4800, 100}, {4800, 900}} << true << Knees{};
}

void TestScene::optimizePolygon()
{
    QFETCH(Knees, knees);
    QFETCH(bool, changed);
    QFETCH(Knees, expected);
    // The knees are copied into the area's own point type one by one, as the scene reads them.
    Settings::Area area;
    for (const QPointF& knee : knees)
        area.knees.push_back({knee.x(), knee.y()});

    QCOMPARE(scene->optimizePolygon(area), changed);
    QCOMPARE(kneesOf(area), expected);
}

void TestScene::labelFontAndColourReachEveryArea()
{
    // Group 0's area exists before the settings and group 2's is made after, so both existing and
    // new labels are checked.
    group(0).newArea(scene, QPointF(1000, 1000));
    QFont font("Sans", 14);
    Settings settings;
    settings.labelFont = font;
    settings.labelColor = QColor(Qt::darkRed);

    scene->setSettings(&settings);
    group(2).newArea(scene, QPointF(2000, 1000));

    for (unsigned index : {0u, 2u}) {
        const QGraphicsSimpleTextItem* label = group(index).groupArea->label;
        QCOMPARE(label->font(), font);
        QCOMPARE(label->pen().color(), QColor(Qt::darkRed));
        QCOMPARE(label->scale(), 10.0);
    }
}

void TestScene::replacingPictureKeepsAreaItems()
{
    // Group 2 is in edit mode while the picture is replaced, and its items must survive as well.
    group(0).newArea(scene, QPointF(1000, 1000));
    group(2).newArea(scene, QPointF(2000, 1000));
    scene->setEditGroup(group2, true);
    QPixmap site(1000, 1000);
    site.fill(Qt::darkGreen);

    scene->setPixmap(&site);

    for (unsigned index : {0u, 2u}) {
        const QGraphicsPolygonItem* polygon = group(index).groupArea->polygonItem;
        QCOMPARE(polygon->scene(), scene);
        // The new picture item must lie below every area item, or it would hide them from presses.
        QVERIFY(polygon->zValue() > scene->picture->zValue());
    }
    // The area under the press must still take it after the swap: group 0 becomes selected.
    click(QPointF(1000, 1100));
    QCOMPARE(signalLog.last(), change(group0));

    scene->setPixmap(&site);
    // Once the registry is emptied, the group items go and the picture is the only scene item
    // left.
    RegistryFixture::empty();

    QCOMPARE(scene->items().size(), 1);
}

void TestScene::groupsOutliveTheScene()
{
    group(0).newArea(scene, QPointF(1000, 1000));
    scene->setEditGroup(group0, true);
    // The copy shares the group's area items, which it must still hold after the scene and
    // registry are gone.
    const Group copy = group(0);

    // Deleting the view and emptying the registry while an area is in edit mode must not disturb
    // the copy's items.
    delete view;
    view = nullptr;
    scene = nullptr;
    RegistryFixture::empty();

    QVERIFY(copy.groupArea);
}

void TestScene::areasComeBackAfterAllWereRemoved()
{
    group(0).newArea(scene, QPointF(1000, 1000));
    group(2).newArea(scene, QPointF(1100, 1000));
    scene->setEditGroup(group2, true);
    QGraphicsPixmapItem* picture = scene->picture;

    // Areas are removed from the scene first; the groups then drop their areas.
    scene->removeAllAreas();
    group(0).delArea();
    group(2).delArea();

    // The picture item, its place in the scene and the placeholder frame outlast the removal.
    QCOMPARE(scene->items(), QList<QGraphicsItem*>{picture});
    QCOMPARE(scene->picture, picture);
    QCOMPARE(scene->sceneRect(), QRectF(0, 0, 4096, 2614));

    for (unsigned index : {0u, 2u}) {
        // The areas come back from the stored records of the unit at 0x0101.
        group(index).area = ncbs.infos.at(0x0101).areas[index];
        group(index).newArea(scene);
    }
    // The picture plus a polygon and a label for each of the two areas makes five items.
    QCOMPARE(scene->items().size(), 5);
    signalLog.clear();

    // (1150, 1150) lies in both squares; group 2's, made later, is on top and takes the press.
    click(QPointF(1150, 1150));
    QCOMPARE(signalLog, QStringList{change(group2)});
    QCOMPARE(group(2).groupArea->polygonItem->pen().color(), QColor("#ff00ff00"));
    // (850, 1150) lies only in group 0's square: a single change(-1) drops group 2, then group 0
    // is selected.
    click(QPointF(850, 1150));
    QCOMPARE(signalLog, (QStringList{change(group2), change(-1), change(group0)}));
    QCOMPARE(group(2).groupArea->polygonItem->pen().color(), QColor("#ff0000ff"));
    QCOMPARE(group(0).groupArea->polygonItem->pen().color(), QColor("#ff00ff00"));
}

QTEST_MAIN(TestScene)
#include "tst_scene.moc"

// A scene in a view of its own over a small registry, with mouse steps in scene coordinates.
#pragma once

#include "globals.h"
#include "group.h"
#include "grouparea.h"
#include "polygonhandle.h"
#include "registryfixture.h"
#include "scene.h"
#include "viewmouse.h"

#include <QApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QTest>

#include <functional>
#include <stdexcept>

using Knees = QList<QPointF>;

// Ids of groups 0 and 2 under unit 1.1, as the scene signals report them.
const int group0 = RegistryFixture::idOf(1, 1, 0);
const int group2 = RegistryFixture::idOf(1, 1, 2);
// The square that newArea draws around (1000, 1000).
const Knees square{{800, 800}, {1200, 800}, {1200, 1200}, {800, 1200}};

// Text forms of the two scene signals, so a test can compare the whole signalLog, in order,
// against a list.
inline QString change(int id)
{
    return QString("change:%1").arg(id);
}

inline QString edited(int id)
{
    return QString("edited:%1").arg(id);
}

// Turns a stored area's corners into points that can be compared with square.
inline Knees kneesOf(const Settings::Area& area)
{
    Knees knees;
    for (const Settings::Coord2& knee : area.knees)
        knees << QPointF(knee.x, knee.y);
    return knees;
}

// Each test case calls setUp() first and tearDown() last.
class SceneFixture
{
protected:
    void setUp();
    void tearDown();

    void press(const QPointF& scenePoint);
    void moveTo(const QPointF& scenePoint);
    void release(const QPointF& scenePoint);
    void click(const QPointF& scenePoint);
    void drag(const QPointF& from, const QPointF& to);
    void doubleClick(const QPointF& scenePoint);
    void rightClick(const QPointF& scenePoint);
    // Groups come from the first unit, the one setUp makes current.
    Group& group(unsigned index) const { return ncbs.units[0].getGroup(index); }
    Settings::Area& storedArea(unsigned index) const { return *ncbs.infos.at(0x0101).areas[index]; }
    void showAreaInEditMode();

    QGraphicsView* view = nullptr;
    Scene* scene = nullptr;
    // Filled in emission order by the connections made in setUp.
    QStringList signalLog;
};

inline void SceneFixture::setUp()
{
    // Two units, only the first of which is current; group and storedArea read from it.
    RegistryFixture::fill({{0, 1, 1, true}, {1, 2, 1, false}});
    currentNCB = &ncbs.units[0];

    view = new QGraphicsView;
    // No frame, no scroll bars, top-left alignment and a fixed size keep the scene-to-view mapping
    // the same in every run, so mouse steps land on the intended scene points.
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->resize(1024, 700);
    scene = new Scene(view);
    view->setScene(scene);
    scene->initView(view);
    QPixmap placeholder(":/img/NULL.png");
    // QVERIFY returns from setUp on failure, leaving the scene without its picture.
    QVERIFY(!placeholder.isNull());
    scene->setPixmap(&placeholder);
    view->show();
    // Mouse events need a mapped window, and fitInView needs the view's real size, so both wait
    // for exposure.
    QVERIFY(QTest::qWaitForWindowExposed(view));
    scene->fitInView();

    signalLog.clear();
    // The view is the context object, so these connections end when tearDown deletes the view.
    QObject::connect(scene, &Scene::groupChange, view, [this](int id) { signalLog << change(id); });
    QObject::connect(scene, &Scene::groupEdited, view, [this](int id) { signalLog << edited(id); });
}

inline void SceneFixture::tearDown()
{
    RegistryFixture::empty();
    // The scene pointer is cleared along with the view, so neither is used after deletion.
    delete view;
    view = nullptr;
    scene = nullptr;
}

// The view shows the scene at a quarter from the top-left corner: scene points that are
// multiples of 4 map onto whole pixels.
inline void SceneFixture::press(const QPointF& scenePoint)
{
    // Each step builds a fresh ViewMouse on the current view.
    ViewMouse(view).press(scenePoint);
}

inline void SceneFixture::moveTo(const QPointF& scenePoint)
{
    ViewMouse(view).moveTo(scenePoint);
}

inline void SceneFixture::release(const QPointF& scenePoint)
{
    ViewMouse(view).release(scenePoint);
}

inline void SceneFixture::click(const QPointF& scenePoint)
{
    ViewMouse(view).click(scenePoint);
}

inline void SceneFixture::drag(const QPointF& from, const QPointF& to)
{
    ViewMouse(view).drag(from, to);
}

inline void SceneFixture::doubleClick(const QPointF& scenePoint)
{
    ViewMouse(view).doubleClick(scenePoint);
}

inline void SceneFixture::rightClick(const QPointF& scenePoint)
{
    ViewMouse(view).rightClick(scenePoint);
}

// Group 0 of unit 1.1 gets the square around (1000, 1000), selected and in edit mode.
inline void SceneFixture::showAreaInEditMode()
{
    // The square's corners are 800 and 1200 on each axis, so edit mode must show one handle per
    // corner.
    group(0).newArea(scene, QPointF(1000, 1000));
    scene->setEditGroup(group0, true);
    QCOMPARE(group(0).groupArea->handles.size(), std::size_t(4));
    // Signals from setting up the area are dropped, so a test sees only its own.
    signalLog.clear();
}

// Mouse steps on a graphics view, given in scene coordinates and sent to the view's window as
// the window system would send them.
#pragma once

#include <QGraphicsView>
#include <QPointF>
#include <QTest>
#include <QWindow>

class ViewMouse
{
public:
    explicit ViewMouse(QGraphicsView* view = nullptr) : view(view) {}

    // The point in the coordinates of the view's top-level window.
    QPoint windowPoint(const QPointF& scenePoint) const
    {
        return view->viewport()->mapTo(view->window(), view->mapFromScene(scenePoint));
    }

    void press(const QPointF& scenePoint) const
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, windowPoint(scenePoint));
    }

    void moveTo(const QPointF& scenePoint) const { QTest::mouseMove(window(), windowPoint(scenePoint)); }

    void release(const QPointF& scenePoint) const
    {
        QTest::mouseRelease(window(), Qt::LeftButton, {}, windowPoint(scenePoint));
    }

    void click(const QPointF& scenePoint) const
    {
        press(scenePoint);
        release(scenePoint);
    }

    void drag(const QPointF& from, const QPointF& to) const
    {
        press(from);
        moveTo((from + to) / 2);
        moveTo(to);
        release(to);
    }

    void doubleClick(const QPointF& scenePoint) const
    {
        QTest::mouseDClick(window(), Qt::LeftButton, {}, windowPoint(scenePoint));
    }

    void rightClick(const QPointF& scenePoint) const
    {
        QTest::mouseClick(window(), Qt::RightButton, {}, windowPoint(scenePoint));
    }

private:
    QWindow* window() const { return view->window()->windowHandle(); }

    QGraphicsView* view;
};

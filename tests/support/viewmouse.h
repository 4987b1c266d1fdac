// Mouse steps on a graphics view, given in scene coordinates and sent to the view's window as
// the window system would send them.
#pragma once

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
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

    // A step of the left button sent to the viewport itself. Qt drops the moves and the release
    // of a held button through the window once a box or menu opened after the press: steps that
    // a user makes before it opens are sent so after it.
    void sendToViewport(QEvent::Type type, const QPointF& scenePoint) const
    {
        const QPoint at = view->mapFromScene(scenePoint);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }

private:
    QWindow* window() const { return view->window()->windowHandle(); }

    QGraphicsView* view;
};

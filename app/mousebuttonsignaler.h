#pragma once

#include <QObject>

class QMouseEvent;
class QWidget;

// Event filter that re-emits the mouse button events of the widgets it watches.
class MouseButtonSignaler : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void mouseButtonEvent(QWidget* widget, QMouseEvent* event);
};

#pragma once

#include <QObject>

class QWindow;

// Tells once that a window is first on the screen, and then deletes itself. A window manager
// frames a window between its show and that moment, so the frame is known from then on.
class FirstExposeSignaler : public QObject
{
    Q_OBJECT
public:
    explicit FirstExposeSignaler(QWindow* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void exposed();
};

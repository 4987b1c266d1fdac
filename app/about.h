#pragma once

#include "mousebuttonsignaler.h"

#include <QDialog>

class MainWindow;
class QMouseEvent;
class Ui_About;

// The About box. Unless developer mode is on, ten presses on the logo switch it on and ask
// for a restart.
class About : public QDialog
{
    Q_OBJECT
public:
    static constexpr int pressesToDeveloperMode = 10;

    explicit About(MainWindow* parent);
    ~About() override;

signals:
    void restart();

private:
    void onLogoMouseEvent(QWidget* widget, QMouseEvent* event);

    Ui_About* ui;
    MouseButtonSignaler signaler;
    int pressCount;
};

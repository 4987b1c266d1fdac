#pragma once

#include <QSplashScreen>

// The start-up splash screen; records whether it is on screen, so that start-up can bring
// it back after the user clicked it away.
class Splash : public QSplashScreen
{
public:
    Splash(const QPixmap& pixmap, Qt::WindowFlags flags);

    bool shown;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

/*
 * Keeps shown true only while the splash is on screen: set when it shows, cleared when it closes
 * or hides.
 */
#include "splash.h"

Splash::Splash(const QPixmap& pixmap, Qt::WindowFlags flags)
    : QSplashScreen(pixmap, flags)
    , shown(false)
{
}

void Splash::closeEvent(QCloseEvent* event)
{
    shown = false;
    QSplashScreen::closeEvent(event);
}

void Splash::showEvent(QShowEvent* event)
{
    shown = true;
    QSplashScreen::showEvent(event);
}

// A click on a splash screen hides it, and startup.cpp then sees shown go false.
void Splash::hideEvent(QHideEvent* event)
{
    shown = false;
    QSplashScreen::hideEvent(event);
}

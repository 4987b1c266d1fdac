#pragma once

#include <QString>

class QWidget;

// For the tests of partial repaints: what a widget shows on the screen against what it draws
// afresh in its present state.
namespace ScreenPicture {

// Empty when the screen under the widget shows its fresh drawing, else a message that names the
// two files, in the test log folder, that keep both pictures. For a few seconds the window is
// raised and the screen grabbed again: a repaint reaches the screen of a window system only after
// Qt handed it over, and another program's window may have come over this one.
QString differenceFromFreshDrawing(QWidget* widget);

} // namespace ScreenPicture

/*
 * Compares what a widget shows on the screen with what it draws afresh, and keeps both pictures
 * when they differ. The fresh picture is taken once, then the screen is grabbed again and again
 * until it matches or the time runs out. The last grab and the fresh picture are written as PNG
 * files whose names carry the program, the test function and the data row.
 */
#include "screenpicture.h"

#include "testpaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <QtTest>

namespace {

const int settleMs = 5000;

// Grabs the widget's rectangle from the window system, not from Qt's own drawing. Both pictures
// become RGB32 so that == compares pixels rather than image formats.
QImage onScreen(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    return widget->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// <program>-<function>-<row>-<kind>.png in the test log folder.
QString picturePath(const QString& kind)
{
    QString name = QCoreApplication::applicationName() + QLatin1Char('-') + QLatin1String(QTest::currentTestFunction());
    if (QTest::currentDataTag() != nullptr)
        name += QLatin1Char('-') + QLatin1String(QTest::currentDataTag());
    // Each run of other characters becomes one underscore, so a data tag "a b/c" gives "a_b_c" and
    // never a subfolder.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    return QDir(TestPaths::logDir()).filePath(name + QLatin1Char('-') + kind + QStringLiteral(".png"));
}

} // namespace

QString ScreenPicture::differenceFromFreshDrawing(QWidget* widget)
{
    const QImage fresh = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QDeadlineTimer deadline(settleMs);
    QImage shown;
    for (;;) {
        // On top again, should another program's window have come over it: Qt shows what that
        // uncovers again from its own copy of the window, stale pixels and all.
        widget->window()->raise();
        // Flushes the requests to the window system, delivers the posted events and handles what
        // they cause, then flushes again so that the painted pixels are on the screen before the
        // grab.
        QGuiApplication::sync();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QGuiApplication::sync();
        shown = onScreen(widget);
        if (shown == fresh)
            return QString();
        // The deadline is checked only after a grab, so there is at least one grab, and the
        // picture saved is the one grabbed after the time ran out.
        if (deadline.hasExpired())
            break;
        QTest::qWait(50);
    }
    QDir().mkpath(TestPaths::logDir());
    const QString shownPath = picturePath(QStringLiteral("screen"));
    const QString freshPath = picturePath(QStringLiteral("fresh"));
    if (!shown.save(shownPath) || !fresh.save(freshPath))
        return QStringLiteral("the screen differs from a fresh drawing, and the pictures could not be written to %1")
            .arg(TestPaths::logDir());
    return QStringLiteral("the screen differs from a fresh drawing after %1 ms: see %2 and %3")
        .arg(settleMs)
        .arg(shownPath, freshPath);
}

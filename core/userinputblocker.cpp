/*
 * Filters every event of the application while it lives and drops spontaneous user input and
 * window closes. Input passes again once a modal widget other than the one active at construction
 * is on top, so a dialog opened meanwhile can be answered.
 */
#include "userinputblocker.h"

#include <QApplication>
#include <QEvent>

bool UserInputBlocker::isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The modal widget active now, or null if none is; only a change of the active modal widget lets
// input through.
UserInputBlocker::UserInputBlocker() : modalAtStart(QApplication::activeModalWidget())
{
    QCoreApplication::instance()->installEventFilter(this);
}

UserInputBlocker::~UserInputBlocker()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

// Only what comes from the window system is the user's: a close() in the program's own code is not.
bool UserInputBlocker::eventFilter(QObject* watched, QEvent* event)
{
    const bool fromUser = event->spontaneous() && (isUserInput(event->type()) || event->type() == QEvent::Close);
    // The filter sits on the application object, so returning true drops the event for every
    // receiver in the program.
    if (fromUser && QApplication::activeModalWidget() == modalAtStart)
        return true;
    return QObject::eventFilter(watched, event);
}

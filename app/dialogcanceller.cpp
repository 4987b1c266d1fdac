/*
 * Rejects every visible top-level dialog at once and, through an application-wide event filter
 * installed by the first cancelAll, every dialog shown afterwards; each reject is queued to its
 * dialog.
 */
#include "dialogcanceller.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

DialogCanceller::DialogCanceller(QObject* parent)
    : QObject(parent)
{
}

DialogCanceller::~DialogCanceller()
{
    if (active)
        qApp->removeEventFilter(this);
}

void DialogCanceller::cancelAll()
{
    // Installed once; later calls only cancel the dialogs open at that moment.
    if (!active) {
        active = true;
        qApp->installEventFilter(this);
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog*>(widget) && widget->isVisible())
            cancelLater(widget);
    }
}

bool DialogCanceller::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
        cancelLater(watched);
    // The Show event is never consumed: the dialog still appears, and the queued reject ends it.
    return false;
}

// Queued, so the dialog's own exec loop is running when it ends.
void DialogCanceller::cancelLater(QObject* dialog)
{
    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
}

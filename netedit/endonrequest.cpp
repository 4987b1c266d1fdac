#include "endonrequest.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

EndOnRequest::EndOnRequest()
    : window(nullptr)
    , ending(false)
{
    connect(&termination, &TerminationSignal::received, this, &EndOnRequest::end);
}

EndOnRequest::~EndOnRequest()
{
    if (ending)
        qApp->removeEventFilter(this);
}

void EndOnRequest::end()
{
    if (!ending)
        qApp->installEventFilter(this);
    ending = true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible())
            dialog->reject();
    }
    // A window that cannot write its changes stays open for the user; on an end request
    // nobody is there to see it, so the editor ends with a failure code instead of hanging.
    if (window != nullptr && !window->close())
        QCoreApplication::exit(1);
}

bool EndOnRequest::eventFilter(QObject* watched, QEvent* event)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog != nullptr && event->type() == QEvent::Show)
        QTimer::singleShot(0, dialog, &QDialog::reject);
    return false;
}

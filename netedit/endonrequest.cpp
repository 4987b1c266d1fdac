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
    if (window != nullptr)
        window->close();
}

bool EndOnRequest::eventFilter(QObject* watched, QEvent* event)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog != nullptr && event->type() == QEvent::Show)
        QTimer::singleShot(0, dialog, &QDialog::reject);
    return false;
}

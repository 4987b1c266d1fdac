#include "toast.h"

#include <QTimer>

Toast::Toast(QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
             QWidget* parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
}

Toast::Toast(QWidget* parent)
    : QMessageBox(parent)
{
}

int Toast::exec()
{
    // The timer ends with this call, so a box the user closed early is left alone.
    QTimer closer;
    closer.setSingleShot(true);
    // A coarse timer may fire up to half a second early at this length.
    closer.setTimerType(Qt::PreciseTimer);
    connect(&closer, &QTimer::timeout, this, &QWidget::close);
    closer.start(lifetimeMs);
    return QMessageBox::exec();
}

/*
 * Shows a message in a modal critical box with only an OK button.
 */
#include "error.h"

#include <QMessageBox>
#include <QObject>

void Error::showError(QWidget* parent, QString text)
{
    QMessageBox::critical(parent, QObject::tr("Information"), text, QMessageBox::Ok);
}

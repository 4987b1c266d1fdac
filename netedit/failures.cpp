/*
 * The same pair as EditorError: a translated text becomes a UTF-8 runtime error, and show decodes
 * its text into a critical box.
 */
#include "failures.h"

#include <QMessageBox>

namespace Failures {

std::runtime_error failure(const QString& text)
{
    return std::runtime_error(text.toUtf8().toStdString());
}

void show(QWidget* parent, const QString& title, const std::exception& e)
{
    QMessageBox::critical(parent, title, QString::fromUtf8(e.what()), QMessageBox::Ok);
}

} // namespace Failures

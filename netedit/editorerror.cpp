/*
 * Wraps a translated text as a UTF-8 runtime error, and shows an error's text back in a critical
 * box.
 */
#include "editorerror.h"

#include <QMessageBox>

namespace EditorError {

std::runtime_error of(const QString& text)
{
    return std::runtime_error(text.toUtf8().toStdString());
}

void show(QWidget* parent, const QString& title, const std::exception& e)
{
    QMessageBox::critical(parent, title, QString::fromUtf8(e.what()), QMessageBox::Ok);
}

} // namespace EditorError

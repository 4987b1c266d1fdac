#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

class QWidget;

// The editor reports a failure as a runtime error carrying the translated text in UTF-8; the
// user operation that catches it shows it in a critical box titled after the operation.
namespace EditorError {

std::runtime_error of(const QString& text);
void show(QWidget* parent, const QString& title, const std::exception& e);

} // namespace EditorError

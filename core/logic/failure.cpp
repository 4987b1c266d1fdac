/*
 * Throws the text as a std::runtime_error, converted to UTF-8.
 */
#include "failure.h"

#include <stdexcept>

void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

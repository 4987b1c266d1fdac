#pragma once

#include <QByteArray>

#include <string>

// Window geometry, window state and splitter state as the settings hold them: Base64 text.
namespace LayoutText {

std::string fromLayout(const QByteArray& layout);
// Text that is no Base64 gives bytes that Qt refuses as a layout.
QByteArray toLayout(const std::string& text);

} // namespace LayoutText

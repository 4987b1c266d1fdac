/*
 * Converts layout bytes to Base64 text for the settings and back.
 */
#include "layouttext.h"

namespace LayoutText {

std::string fromLayout(const QByteArray& layout)
{
    return layout.toBase64().toStdString();
}

QByteArray toLayout(const std::string& text)
{
    return QByteArray::fromBase64(QByteArray::fromStdString(text));
}

} // namespace LayoutText

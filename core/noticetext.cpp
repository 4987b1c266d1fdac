/*
 * Shortens a notice for a message box to at most maxChars characters, ending before the
 * maxLines-th line break. When the text is cut, it adds an ellipsis and a note pointing to the
 * traffic monitor.
 */
#include "noticetext.h"

#include <algorithm>

QString NoticeText::forBox(const QString& text)
{
    const int head = headLength(text);
    if (head == text.size())
        return text;
    return text.left(head) + QChar(0x2026) + QLatin1Char('\n')
           + tr("[cut short; the traffic monitor has the whole text]");
}

int NoticeText::headLength(const QString& text)
{
    int end = std::min(int(text.size()), maxChars);
    int lineBreaks = 0;
    for (int at = 0; at < end; ++at) {
        // The line feed that reaches maxLines ends the head and is itself left out. If maxLines
        // were 3, for example, the text before the third break would stay.
        if (text.at(at) == QLatin1Char('\n') && ++lineBreaks == maxLines) {
            end = at;
            break;
        }
    }
    // A character of two UTF-16 units is kept whole or left out whole.
    if (end < text.size() && end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return end;
}

#include "noticetext.h"

#include <algorithm>

QString NoticeText::forBox(const QString& text)
{
    const int head = headLength(text);
    if (head == text.size())
        return text;
    return text.left(head) + QChar(0x2026) + QLatin1Char('\n')
           + tr("[cut short; the whole text has %1 characters]").arg(characterCount(text));
}

// A character outside the basic plane is one character, though two UTF-16 units.
int NoticeText::characterCount(const QString& text)
{
    const auto pairs = std::count_if(text.begin(), text.end(), [](QChar unit) { return unit.isLowSurrogate(); });
    return text.size() - int(pairs);
}

int NoticeText::headLength(const QString& text)
{
    int end = std::min(int(text.size()), maxChars);
    int lineBreaks = 0;
    for (int at = 0; at < end; ++at) {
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

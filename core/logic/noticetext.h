#pragma once

#include <QCoreApplication>
#include <QString>

// A driver may send texts of megabytes; a message box lays out all it is given and would hold
// the window for minutes. Boxes show the head of such a text and how long the whole was.
class NoticeText
{
    Q_DECLARE_TR_FUNCTIONS(NoticeText)
public:
    static constexpr int maxChars = 2000;
    static constexpr int maxLines = 25;

    NoticeText() = delete;

    // The text itself when it fits, else its head and a note that it was cut and how long it was.
    static QString forBox(const QString& text);

private:
    static int headLength(const QString& text);
    static int characterCount(const QString& text);
};

#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <limits>

// Every file of the programs is read from a regular file only: a FIFO in its place would block
// the program for ever, a device feed it without end, and a folder read as empty. A file larger
// than a file of its kind can be is refused before it is read, so no more than that is ever held.
// Nothing here waits, whatever the path names.
class RegularFile
{
    Q_DECLARE_TR_FUNCTIONS(RegularFile)
public:
    enum class Problem { None, Missing, NotRegular, Unreadable, TooLarge };

    // For files whose format sets no bound: what one byte array holds, less room for its header.
    static constexpr qint64 anySize = std::numeric_limits<int>::max() - 64;

    RegularFile() = delete;

    // The whole content, at most sizeCap bytes, followed through links; Problem::None when it
    // could be read, Missing also for a link that leads nowhere.
    static Problem read(const QString& path, qint64 sizeCap, QByteArray& content);
    // True when nothing at all is at path, not even a link that leads nowhere: a file that is
    // simply not there yet, which a program may then create.
    static bool isAbsent(const QString& path);
    // The problem in words, to follow a path and a colon in a message.
    static QString reason(Problem problem);
};

#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// Settings and pictures are read from regular files only: a FIFO in their place would block the
// program for ever, a device feed it without end, and a folder read as empty. Nothing here
// waits, whatever the path names.
class RegularFile
{
    Q_DECLARE_TR_FUNCTIONS(RegularFile)
public:
    enum class Problem { None, Missing, NotRegular, Unreadable };

    RegularFile() = delete;

    // What keeps path, followed through links, from being read as a regular file; Missing for a
    // link that leads nowhere.
    static Problem problemOf(const QString& path);
    // The whole content; Problem::None when it could be read.
    static Problem read(const QString& path, QByteArray& content);
    // The problem in words, to follow a path and a colon in a message.
    static QString reason(Problem problem);
};

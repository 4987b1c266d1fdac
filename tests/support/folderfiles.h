#pragma once

#include <QDir>
#include <QFile>
#include <QMap>

// The regular files of a folder by name, with their bytes: what a test compares before and after.
using FolderFiles = QMap<QString, QByteArray>;

inline FolderFiles filesIn(const QString& dir)
{
    FolderFiles files;
    for (const QString& name : QDir(dir).entryList(QDir::Files)) {
        QFile file(dir + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

// For readers that take a file name: each input written to a file of a folder of the harness.
#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The harness's folder for its inputs, removed when the harness exits.
inline QString inputFolder()
{
    static const QTemporaryDir folder;
    return folder.path();
}

// The file named name that now holds the input, or an empty string where it cannot be written.
inline QString inputFile(const QString& name, const std::uint8_t* data, std::size_t size)
{
    const QString path = inputFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return QString();
    return path;
}

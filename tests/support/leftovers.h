#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

// The temporary files that a save killed before its rename leaves beside its file, as the tests
// plant them: named after the file and the process that wrote it.
namespace Leftovers {

inline QString name(const QString& fileName, qint64 writer)
{
    return QStringLiteral("%1.saving-%2-k3x9").arg(fileName).arg(writer);
}

// Plants one in folder; false when it could not be written.
inline bool plant(const QString& folder, const QString& fileName, qint64 writer)
{
    QFile file(folder + QLatin1Char('/') + name(fileName, writer));
    return file.open(QIODevice::WriteOnly) && file.write("{ \"cut") == 6;
}

// The id of a process that has ended: the writer of a leftover.
inline qint64 endedWriter()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    const qint64 id = ended.waitForStarted() ? ended.processId() : 0;
    ended.waitForFinished();
    return id;
}

} // namespace Leftovers

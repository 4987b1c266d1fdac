#include "wholefilewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// QSaveFile's commit() renames unless a write() call itself failed: a short count without an
// error, and a failed flush of the write buffer inside commit(), both pass as success. So every
// byte is flushed and the file measured here, before commit() may rename.
bool writeAndCommit(QSaveFile& file, const QByteArray& bytes, QString* reason)
{
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        *reason = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

QByteArray contentOf(const QString& path, bool* readable)
{
    QFile file(path);
    *readable = file.open(QIODevice::ReadOnly);
    return *readable ? file.readAll() : QByteArray();
}

// In place there is no old file left to fall back on: its bytes are written back.
bool writeInPlace(const QString& path, const QByteArray& bytes, QString* reason)
{
    bool readable = false;
    const QByteArray previous = contentOf(path, &readable);
    if (!readable)
        return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (writeAndCommit(file, bytes, reason)) {
        reason->clear();
        return true;
    }
    QFile restored(path);
    if (restored.open(QIODevice::WriteOnly) && restored.write(previous) == previous.size() && restored.flush())
        return false;
    *reason += QStringLiteral("; the previous content could not be put back");
    return false;
}

} // namespace

namespace WholeFileWriter {

bool write(const QString& path, const QByteArray& bytes, QString* reason, LineEnds lineEnds)
{
    QString ignoredReason;
    if (reason == nullptr)
        reason = &ignoredReason;
    QByteArray written = bytes;
#ifdef Q_OS_WIN
    if (lineEnds == LineEnds::Native)
        written.replace("\n", "\r\n");
#else
    Q_UNUSED(lineEnds)
#endif
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly))
        return writeAndCommit(file, written, reason);
    *reason = file.errorString();
    return QFileInfo(path).isFile() && writeInPlace(path, written, reason);
}

}

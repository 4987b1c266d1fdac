#include "wholefilewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Not a system error: the path names something that is neither a file nor a folder.
constexpr int notRegularFile = -1;

WholeFileWriter::Result failed(int error, bool opened)
{
    return {false, opened, WholeFileWriter::reasonFor(error)};
}

QByteArray nameOf(const QString& path)
{
    return QFile::encodeName(path);
}

bool readAll(int fd, qint64 size, QByteArray* bytes)
{
    bytes->resize(int(size));
    qint64 done = 0;
    while (done < size) {
        const ssize_t read = ::pread(fd, bytes->data() + done, size_t(size - done), off_t(done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            if (read == 0)
                errno = EIO;
            return false;
        }
        done += read;
    }
    return true;
}

// Closes the file in any case; true when every byte was written and is on the disk, else false
// with errno set.
bool syncedAndClosed(int fd, bool written)
{
    const bool synced = written && ::fsync(fd) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced)
        errno = error;
    return synced && closed;
}

// Proves, before any old byte is changed, that every new one fits: the space is reserved, the new
// bytes past the old end are written first, and a size limit is met by the write at the end.
bool makeRoom(int fd, const QByteArray& previous, const QByteArray& bytes)
{
    const qint64 size = qMax(previous.size(), bytes.size());
#ifdef Q_OS_LINUX
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS)
        return false;
#endif
    if (bytes.size() > previous.size())
        return WholeFileWriter::writeAll(fd, bytes.constData() + previous.size(), bytes.size() - previous.size(), previous.size());
    // An old byte written back over itself: a size limit refuses the write at its end, not before.
    return bytes.isEmpty() || WholeFileWriter::writeAll(fd, previous.constData() + bytes.size() - 1, 1, bytes.size() - 1);
}

WholeFileWriter::Result failedInPlace(int fd, int error, const QByteArray& previous, bool overwritten)
{
    WholeFileWriter::Result result = failed(error, true);
    const bool restored = (!overwritten || WholeFileWriter::writeAll(fd, previous.constData(), previous.size(), 0))
                          && ::ftruncate(fd, off_t(previous.size())) == 0;
    if (!restored)
        result.reason += QCoreApplication::translate("WholeFileWriter", "; the previous content could not be put back");
    ::close(fd);
    return result;
}

// In place there is no old file left to fall back on: nothing of it is changed until the room for
// the new bytes is made.
WholeFileWriter::Result writeInPlace(const QString& path, const QByteArray& bytes)
{
    // Without O_CREAT: a sticky folder may refuse that for another user's file.
    const int fd = ::open(nameOf(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return failed(errno, false);
    struct stat status = {};
    QByteArray previous;
    if (::fstat(fd, &status) != 0 || !readAll(fd, status.st_size, &previous)) {
        const int error = errno;
        ::close(fd);
        return failed(error, true);
    }
    if (!makeRoom(fd, previous, bytes))
        return failedInPlace(fd, errno, previous, false);
    if (!WholeFileWriter::writeAll(fd, bytes.constData(), qMin(previous.size(), bytes.size()), 0)
        || (bytes.size() < previous.size() && ::ftruncate(fd, off_t(bytes.size())) != 0))
        return failedInPlace(fd, errno, previous, true);
    if (!syncedAndClosed(fd, true))
        return failed(errno, true);
    return {true, true, {}};
}

// The file that a link points to is the one replaced, and the link stays.
QString resolvedTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// A temporary file is named after its target and its writer: "<name>.saving-<process id>-<random>".
const char temporaryInfix[] = ".saving-";

// Matches the temporary files of fileName; the first capture is the writer's process id.
QRegularExpression temporaryNamesOf(const QString& fileName)
{
    return QRegularExpression(QStringLiteral("^%1%2([1-9][0-9]{0,9})-[0-9a-z]+$")
                                  .arg(QRegularExpression::escape(fileName),
                                       QRegularExpression::escape(QLatin1String(temporaryInfix))));
}

// Another user's process answers EPERM: it runs as well.
bool processRuns(const QString& processId)
{
    bool valid = false;
    const long id = processId.toLong(&valid);
    return !valid || id != pid_t(id) || ::kill(pid_t(id), 0) == 0 || errno != ESRCH;
}

// A new file beside target, with a name nobody else uses; -1 with errno set when none can be made.
int createBeside(const QString& target, QString* temporaryPath)
{
    const QString writer = QString::number(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = target + QLatin1String(temporaryInfix) + writer + QLatin1Char('-')
                                  + QString::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(nameOf(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *temporaryPath = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// A save of target leaves its temporary files beside it.
void removeLeftoversOf(const QString& target, WholeFileWriter::LeftoverWriters writers)
{
    const QFileInfo info(target);
    const QDir dir = info.dir();
    const QRegularExpression temporaryNames = temporaryNamesOf(info.fileName());
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = temporaryNames.match(entry);
        if (match.hasMatch() && (writers == WholeFileWriter::LeftoverWriters::Any || !processRuns(match.captured(1))))
            ::unlink(nameOf(dir.filePath(entry)).constData());
    }
}

} // namespace

namespace WholeFileWriter {

bool writeAll(int fd, const char* data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

QString reasonFor(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("WholeFileWriter", "no space left on the disk");
    case EFBIG:
        return QCoreApplication::translate("WholeFileWriter", "the file would be larger than allowed");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("WholeFileWriter", "permission denied");
    case EROFS:
        return QCoreApplication::translate("WholeFileWriter", "the disk is read-only");
    case EISDIR:
        return QCoreApplication::translate("WholeFileWriter", "it is a folder");
    case ENOENT:
        return QCoreApplication::translate("WholeFileWriter", "its folder does not exist");
    case ENOTDIR:
        return QCoreApplication::translate("WholeFileWriter", "a part of its path is not a folder");
    case notRegularFile:
        return QCoreApplication::translate("WholeFileWriter", "it is not a regular file");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

Result write(const QString& path, const QByteArray& bytes, LineEnds lineEnds)
{
    QByteArray text = bytes;
#ifdef Q_OS_WIN
    if (lineEnds == LineEnds::Native)
        text.replace("\n", "\r\n");
#else
    Q_UNUSED(lineEnds)
#endif
    const QString target = resolvedTarget(path);
    struct stat status = {};
    const bool exists = ::stat(nameOf(target).constData(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode))
        return failed(S_ISDIR(status.st_mode) ? EISDIR : notRegularFile, false);
    QString temporary;
    const int fd = createBeside(target, &temporary);
    if (fd < 0) {
        const int error = errno;
        return exists ? writeInPlace(target, text) : failed(error, false);
    }
    if (exists)
        ::fchmod(fd, status.st_mode & 07777);
    if (!syncedAndClosed(fd, WholeFileWriter::writeAll(fd, text.constData(), text.size(), 0))) {
        const int error = errno;
        ::unlink(nameOf(temporary).constData());
        return failed(error, true);
    }
    if (::rename(nameOf(temporary).constData(), nameOf(target).constData()) == 0) {
        // Exports have no sweep at start-up: a save takes what killed saves of its file left.
        const QFileInfo written(path);
        removeLeftovers(written.path(), {written.fileName()}, LeftoverWriters::Ended);
        return {true, true, {}};
    }
    const int error = errno;
    ::unlink(nameOf(temporary).constData());
    // A sticky folder takes new files from anybody but lets only their owner replace them.
    return exists ? writeInPlace(target, text) : failed(error, true);
}

void removeLeftovers(const QString& folder, const QStringList& fileNames, LeftoverWriters writers)
{
    // An empty path would mean the working folder.
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    for (const QString& fileName : fileNames) {
        const QString path = dir.filePath(fileName);
        removeLeftoversOf(path, writers);
        // Through a link the save replaced the file it points to, beside that file.
        const QString target = resolvedTarget(path);
        if (target != path)
            removeLeftoversOf(target, writers);
    }
}

} // namespace WholeFileWriter

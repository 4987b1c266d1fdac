/*
 * Reads a whole file only after checking, both before and after opening, that the path leads to a
 * regular file, and maps each failure to a Problem with a translatable reason. problemOf stats the
 * path. read opens it without blocking, checks the open descriptor again and reads through a QFile
 * that borrows the descriptor. The Descriptor guard closes the descriptor on every return.
 */
#include "regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RegularFile::Problem problemOfError(int error)
{
    // A missing entry, or a path that runs through a non-folder, counts as missing; every other
    // error, such as denied permission, counts as unreadable.
    return error == ENOENT || error == ENOTDIR ? RegularFile::Problem::Missing : RegularFile::Problem::Unreadable;
}

// Closes the descriptor when the read ends, however it ends.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    const int fd;
};

} // namespace

RegularFile::Problem RegularFile::problemOf(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return problemOfError(errno);
    return S_ISREG(status.st_mode) ? Problem::None : Problem::NotRegular;
}

RegularFile::Problem RegularFile::read(const QString& path, QByteArray& content)
{
    content.clear();
    // Looked at before the open, which has its own effect on a device; and opened without
    // waiting, in case a FIFO took the file's place in between.
    const Problem before = problemOf(path);
    if (before != Problem::None)
        return before;
    // O_CLOEXEC keeps the descriptor out of any child process started meanwhile.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0)
        return problemOfError(errno);
    struct stat status = {};
    if (::fstat(file.fd, &status) != 0)
        return Problem::Unreadable;
    // This second check on the open descriptor catches a swap of the file between the stat and the
    // open.
    if (!S_ISREG(status.st_mode))
        return Problem::NotRegular;
    QFile reader;
    // DontCloseHandle leaves closing to the Descriptor guard, so the descriptor is closed exactly
    // once.
    if (!reader.open(file.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return Problem::Unreadable;
    content = reader.readAll();
    if (reader.error() != QFileDevice::NoError) {
        // Partial content is dropped, so callers get either the whole file or nothing.
        content.clear();
        return Problem::Unreadable;
    }
    return Problem::None;
}

QString RegularFile::reason(Problem problem)
{
    switch (problem) {
    case Problem::None:
        break;
    case Problem::Missing:
        return tr("it does not exist");
    case Problem::NotRegular:
        return tr("it is not a regular file");
    case Problem::Unreadable:
        return tr("it cannot be read");
    }
    return QString();
}

#include "regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RegularFile::Problem problemOfError(int error)
{
    return error == ENOENT || error == ENOTDIR ? RegularFile::Problem::Missing : RegularFile::Problem::Unreadable;
}

// What keeps path, followed through links, from being read as a regular file.
RegularFile::Problem problemOf(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return problemOfError(errno);
    return S_ISREG(status.st_mode) ? RegularFile::Problem::None : RegularFile::Problem::NotRegular;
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

// Reads in pieces to the end, refusing the file as soon as it holds more than sizeCap bytes: it
// may have grown since its size was looked at.
RegularFile::Problem readAll(int fd, qint64 expectedSize, qint64 sizeCap, QByteArray& content)
{
    content.reserve(int(expectedSize));
    char piece[65536];
    for (;;) {
        const ssize_t count = ::read(fd, piece, sizeof piece);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return RegularFile::Problem::Unreadable;
        if (count == 0)
            return RegularFile::Problem::None;
        if (content.size() + count > sizeCap)
            return RegularFile::Problem::TooLarge;
        content.append(piece, int(count));
    }
}

} // namespace

RegularFile::Problem RegularFile::read(const QString& path, qint64 sizeCap, QByteArray& content)
{
    content.clear();
    // Looked at before the open, which has its own effect on a device; and opened without
    // waiting, in case a FIFO took the file's place in between.
    const Problem before = problemOf(path);
    if (before != Problem::None)
        return before;
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0)
        return problemOfError(errno);
    struct stat status = {};
    if (::fstat(file.fd, &status) != 0)
        return Problem::Unreadable;
    if (!S_ISREG(status.st_mode))
        return Problem::NotRegular;
    if (status.st_size > sizeCap)
        return Problem::TooLarge;
    const Problem problem = readAll(file.fd, status.st_size, sizeCap, content);
    if (problem != Problem::None)
        content.clear();
    return problem;
}

bool RegularFile::isAbsent(const QString& path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && problemOfError(errno) == Problem::Missing;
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
    case Problem::TooLarge:
        return tr("it is larger than a file of its kind can be");
    }
    return QString();
}

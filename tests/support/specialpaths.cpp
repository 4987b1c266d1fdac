/*
 * Makes and checks the special paths that file tests feed to the code under test. make builds a
 * path of one kind, and isStill later tells whether the path was left as it was made. FifoWatchdog
 * runs a thread that opens the FIFO every 100 ms once 5000 ms have passed, until it is destroyed.
 * UnprivilegedFileAccess, when the program runs as root, checks the thread's file access as user
 * 65534 for as long as it lives.
 */
#include "specialpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SpecialPaths {

namespace {

const std::chrono::milliseconds watchdogTimeout(5000);
const std::chrono::milliseconds releaseInterval(100);
const uid_t nobody = 65534;

} // namespace

QList<Case> cases()
{
    // A dangling link shares the reason of a missing file, since following it finds nothing; a
    // link to /dev/zero shares that of a file that is not regular.
    const QString notRegular = QStringLiteral("it is not a regular file");
    const QString missing = QStringLiteral("it does not exist");
    return {{"regular file", Regular, QString()},
            {"missing file", Missing, missing},
            {"FIFO", Fifo, notRegular},
            {"folder", Folder, notRegular},
            {"dangling link", DanglingLink, missing},
            {"link to /dev/zero", LinkToEndlessDevice, notRegular},
            {"unreadable file", Unreadable, QStringLiteral("it cannot be read")}};
}

bool make(const QString& path, Kind kind, const QByteArray& content)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Regular:
    case Unreadable: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
        file.close();
        // The content is written before the rights are taken away, since without rights a user
        // other than root cannot open the file to write it.
        return kind == Regular || ::chmod(name.constData(), 0) == 0;
    }
    case Missing:
        return !QFileInfo::exists(path);
    case Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Folder:
        return QDir().mkdir(path);
    case DanglingLink:
        // The link points at its own path with ".gone" added, a name that make never creates.
        return QFile::link(path + QStringLiteral(".gone"), path);
    case LinkToEndlessDevice:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }
    return false;
}

bool isStill(const QString& path, Kind kind)
{
    struct stat status = {};
    // lstat does not follow links, so the two link kinds are seen as links. Where lstat fails,
    // only Missing counts as still being there.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return kind == Missing;
    switch (kind) {
    case Missing:
        return false;
    case Regular:
        // A regular file needs at least one permission bit. A chmod to 0 by the code under test
        // therefore ends Regular and begins Unreadable.
        return S_ISREG(status.st_mode) && (status.st_mode & 0777) != 0;
    case Unreadable:
        return S_ISREG(status.st_mode) && (status.st_mode & 0777) == 0;
    case Fifo:
        return S_ISFIFO(status.st_mode);
    case Folder:
        return S_ISDIR(status.st_mode);
    case DanglingLink:
        return S_ISLNK(status.st_mode) && !QFileInfo::exists(path);
    case LinkToEndlessDevice:
        return S_ISLNK(status.st_mode) && QFileInfo(path).symLinkTarget() == QLatin1String("/dev/zero");
    }
    return false;
}

bool makeSparse(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

FifoWatchdog::FifoWatchdog(const QString& path)
{
    // SIGPIPE is ignored for the whole process, so a write after the watchdog's close returns an
    // error instead of killing the test program.
    std::signal(SIGPIPE, SIG_IGN);
    const QByteArray name = QFile::encodeName(path);
    watcher = std::thread([this, name] {
        std::unique_lock<std::mutex> lock(mutex);
        auto pause = watchdogTimeout;
        // The first wait lasts 5000 ms. Each wait that ends without stopping fires, and from then
        // on the open repeats every 100 ms.
        while (!stopped.wait_for(lock, pause, [this] { return stopping; })) {
            hasFired = true;
            pause = releaseInterval;
            // Both ends at once never blocks; the close then gives a reader the end of the file.
            const int fd = ::open(name.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
}

FifoWatchdog::~FifoWatchdog()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // stopping is set under the mutex, so the thread cannot check it and then begin a wait
        // that misses the notify.
        stopping = true;
    }
    stopped.notify_all();
    // The join must come before the members go, since the thread uses this object's mutex and
    // flags.
    watcher.join();
}

bool FifoWatchdog::fired() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return hasFired;
}

UnprivilegedFileAccess::UnprivilegedFileAccess()
    : root(::geteuid() == 0)
    , dropped(!root)
{
    // A user other than root already has the rights of an unprivileged user, so there is nothing
    // to drop and dropped is true.
    if (!root)
        return;
    ::setfsuid(nobody);
    // setfsuid tells nothing of failure: the second call returns the ID now in force.
    dropped = uid_t(::setfsuid(nobody)) == nobody;
}

UnprivilegedFileAccess::~UnprivilegedFileAccess()
{
    // The file-system ID goes back to 0 only when it was changed.
    if (root)
        ::setfsuid(0);
}

} // namespace SpecialPaths

#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// Paths that name something other than a readable regular file, for tests of what reads or
// writes files.
namespace SpecialPaths {

enum Kind { Regular, Missing, Fifo, Folder, DanglingLink, LinkToEndlessDevice, Unreadable };

// A kind for a test row: its name, and what a refusal says about it (empty for a regular file).
struct Case
{
    const char* name;
    Kind kind;
    QString reason;
};
QList<Case> cases();

// Makes path name that kind of thing (or nothing); a regular or unreadable file holds content.
bool make(const QString& path, Kind kind, const QByteArray& content);
// True while path still names that kind of thing, as make left it.
bool isStill(const QString& path, Kind kind);

// A regular file of size bytes that takes no room on the disk: one too large to be read, made at
// once.
bool makeSparse(const QString& path, qint64 size);

// Ends every blocked open of the FIFO at path from a few seconds on, and counts as fired then,
// so that code that opens it fails its test instead of hanging it. A write into the FIFO may
// then be refused (SIGPIPE is ignored from the start).
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QString& path);
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    bool fired() const;

private:
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    bool hasFired = false;
    std::thread watcher;
};

// While it lives, this thread's file access is checked as for an unprivileged user, also when
// the tests run as root, whose rights would read any file.
class UnprivilegedFileAccess
{
public:
    UnprivilegedFileAccess();
    ~UnprivilegedFileAccess();
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

    // False where the rights could not be dropped; the row is then to be skipped.
    bool active() const { return dropped; }

private:
    bool root;
    bool dropped;
};

} // namespace SpecialPaths

Q_DECLARE_METATYPE(SpecialPaths::Kind)

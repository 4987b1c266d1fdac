/*
 * Runs a test row in a child process whose limits on saving cannot be undone in the test process
 * itself. The parent side, runChild, prepares a folder, starts this same program for just the
 * current row and passes the folder in an environment variable; that variable is what inChild
 * looks for. In the child, the constructor reads the folder, mounts a small file system where one
 * is needed and notes in whyUnavailable why a constraint cannot be set up; constrain then puts the
 * process under one limit: a file-size limit, a nearly full file system, a folder it cannot
 * change, or a sticky folder whose files belong to another user. The parent relays the child's
 * skip, failure and output.
 */
#include "constrainedsave.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The parent sets this to the child's folder; its presence alone marks a process as the child, and
// the constructor reads the folder from it.
const char folderVariable[] = "VELTO_CONSTRAINED_SAVE_FOLDER";
// A whole child run takes seconds; this only ends a child that hangs, well inside the test's
// time-out, so that the failure comes with the child's output.
constexpr int childLimitMs = 60000;

// The reason expected of every row that ends past a file-size limit.
const QString tooLarge = QStringLiteral("the file would be larger than allowed");

// Reads errno as it is at the call, so it has to follow the failing system call before anything
// else can change errno.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Lets the test process remove what a child running as another user left behind.
void makeRemovable(const QString& folder)
{
    // Only folders are given owner rights, since removing a file needs rights on the folder
    // holding it, not on the file.
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

bool ConstrainedSave::inChild()
{
    return qEnvironmentVariableIsSet(folderVariable);
}

void ConstrainedSave::runChild()
{
    // The child's own temporary files go beside its folder, so that they are removed with it
    // whoever the child ran as.
    QTemporaryDir base;
    // The folder and the child's TMPDIR share one base that every user may read and enter, so that
    // a child that has become nobody can still reach them.
    QVERIFY(base.isValid());
    const QString folder = base.filePath(QStringLiteral("save"));
    const QString childTemp = base.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(childTemp));
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(base.path(), open) && QFile::setPermissions(folder, open));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(folderVariable), folder);
    environment.insert(QStringLiteral("TMPDIR"), childTemp);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // "function:tag" as the only argument makes QtTest in the child run just the current row.
    const QString row = QStringLiteral("%1:%2").arg(QLatin1String(QTest::currentTestFunction()),
                                                   QLatin1String(QTest::currentDataTag()));
    child.start(QCoreApplication::applicationFilePath(), {row});
    // A child still running at the limit is killed and waited for, so that its output can be read
    // and reported.
    const bool ended = child.waitForFinished(childLimitMs);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    // Done before any check below can return, so that base, removed when it goes out of scope, has
    // folders the test process can clear.
    makeRemovable(base.path());
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A failure message is cut short; the child's whole report goes to the log.
    if (!ended || child.exitCode() != 0)
        qInfo().noquote() << output;
    QVERIFY2(ended, qPrintable(QStringLiteral("the child did not end:\n") + output));
    // A child that skips, for instance when whyUnavailable is set, exits with 0 and prints a "SKIP
    // :" line; the parent skips with that line's text.
    const int skipAt = output.indexOf(QLatin1String("SKIP   :"));
    if (skipAt >= 0 && child.exitCode() == 0)
        QSKIP(qPrintable(output.mid(skipAt, output.indexOf(QLatin1Char('\n'), skipAt) - skipAt)));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
}

// Each row names a constraint, whether the save should be written and the reason it should give
// when not; in the locked and sticky folders the save is expected to succeed in place.
QVector<ConstrainedSave::Row> ConstrainedSave::standardRows()
{
    return {{"past a file-size limit", FileSizeLimit, false, tooLarge},
            {"past a file-size limit below the old size", FileSizeLimitBelowPrevious, false, tooLarge},
            {"on a full file system", FullFileSystem, false, QStringLiteral("no space left on the disk")},
            {"in place in a locked folder", LockedFolder, true, QString()},
            {"in place past a file-size limit below the old size", LockedFolderAndFileSizeLimitBelowPrevious, false,
             tooLarge},
            {"in place in a sticky folder", StickyFolder, true, QString()}};
}

void ConstrainedSave::addStandardRows()
{
    QTest::addColumn<Constraint>("constraint");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("reason");
    for (const Row& row : standardRows())
        QTest::newRow(row.name) << row.constraint << row.written << row.reason;
}

void ConstrainedSave::addProgramRows()
{
    // Adds a row in which SIGXFSZ keeps its default action, which ends a process writing past the
    // limit; the row still expects a refused save with tooLarge and a child that ends normally.
    addStandardRows();
    QTest::newRow("past a file-size limit, its signal at the default action")
        << FileSizeLimitSignalAtDefault << false << tooLarge;
}

ConstrainedSave::ConstrainedSave(Constraint constraint)
    : constraint(constraint)
    , folderPath(qEnvironmentVariable(folderVariable))
{
    // The mount has to come before constrain fills the file system, and its failure is kept as a
    // reason to skip rather than a failure.
    if (constraint == FullFileSystem || constraint == LockedFolderOnFullFileSystem)
        mountSmallFileSystem();
    // Giving files to another user takes root, so without root this row is marked unavailable.
    if (constraint == StickyFolder && geteuid() != 0)
        whyUnavailable = QStringLiteral("the files of another user in a sticky folder need root to make");
}

QString ConstrainedSave::runnableCopy(const QString& program) const
{
    // The copy goes into the base, which every user may enter, with rwxr-xr-x, so that a child
    // running as nobody can start it; an empty string means the copy or the change of rights
    // failed.
    const QString copy = QFileInfo(folderPath).path() + QLatin1Char('/') + QFileInfo(program).fileName();
    const QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    return QFile::copy(program, copy) && QFile::setPermissions(copy, runnable) ? copy : QString();
}

bool ConstrainedSave::constrain(qint64 room)
{
    switch (constraint) {
    case FileSizeLimit:
        return limitFileSize(room);
    case FileSizeLimitBelowPrevious:
        // The "below the old size" rows halve room: with room 1000 the limit is 500 bytes.
        return limitFileSize(room / 2);
    case FileSizeLimitSignalAtDefault:
        return limitFileSize(room, false);
    case FullFileSystem:
        return fillFileSystem(room);
    case LockedFolder:
        return dropToUnprivilegedUser();
    case LockedFolderAndFileSizeLimit:
        return dropToUnprivilegedUser() && limitFileSize(room);
    case LockedFolderAndFileSizeLimitBelowPrevious:
        return dropToUnprivilegedUser() && limitFileSize(room / 2);
    case LockedFolderOnFullFileSystem:
        // Filling comes first, while the process may still write in the folder; once the folder is
        // locked and the process is nobody, the filler could not be made.
        return fillFileSystem(room) && dropToUnprivilegedUser();
    case StickyFolder:
        return openFolderToAll();
    }
    // Reached only for a value outside the enum, which counts as a failed setup.
    return false;
}

bool ConstrainedSave::limitFileSize(qint64 bytes, bool signalIgnored)
{
    // Ignored, SIGXFSZ no longer ends the process: a write past the limit fails with EFBIG
    // instead.
    std::signal(SIGXFSZ, signalIgnored ? SIG_IGN : SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered and the hard limit is kept, which needs no privilege as long
    // as bytes is not above it.
    limit.rlim_cur = rlim_t(bytes);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// A mount namespace of the main thread alone: the mount ends with the child and is seen by
// nobody else.
void ConstrainedSave::mountSmallFileSystem()
{
    // The new namespace belongs to the calling thread; making "/" recursively private keeps the
    // mount below from spreading to the namespace it came from. Without the right to do so, the
    // reason is kept for a skip.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        whyUnavailable = QStringLiteral("no mount namespace of its own here: ") + systemError();
        return;
    }
    // A 4 MB file system over the folder makes filling it quick.
    if (mount("tmpfs", QFile::encodeName(folderPath).constData(), "tmpfs", 0, "size=4m,mode=0700") != 0)
        whyUnavailable = QStringLiteral("no small file system can be mounted here: ") + systemError();
}

// Fills the file system to the last block, then frees the whole blocks that fit in room.
bool ConstrainedSave::fillFileSystem(qint64 room)
{
    const QByteArray filler = QFile::encodeName(folderPath + QStringLiteral("/filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    constexpr qint64 blockSize = 4096;
    const QByteArray block(int(blockSize), 'f');
    qint64 filled = 0;
    ssize_t written = 0;
    // Writes 4096-byte blocks until a write fails or writes nothing.
    while ((written = ::write(fd, block.constData(), size_t(block.size()))) > 0)
        filled += written;
    // Counts as full only if writing stopped for lack of space and at least room was written.
    const bool full = errno == ENOSPC && filled >= room;
    // Frees room rounded down to whole blocks: with room 10000, 10000 / 4096 = 2 blocks, so 8192
    // bytes are cut from the filler.
    const bool freed = full && ::ftruncate(fd, off_t(filled - room / blockSize * blockSize)) == 0;
    ::close(fd);
    return freed;
}

// The folders stay root's, the files become the user's; root would ignore the folder's rights.
bool ConstrainedSave::dropToUnprivilegedUser()
{
    const mode_t lockedFolder = S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;
    QDirIterator it(folderPath, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    // Without root no file can be given to another user, so the process's own folders lose their
    // write right instead: its files stay writable, but no entry in a folder can be made, renamed
    // or removed.
    if (geteuid() != 0) {
        QFile::setPermissions(folderPath, QFile::ReadOwner | QFile::ExeOwner);
        while (it.hasNext())
            if (QFileInfo(it.next()).isDir())
                QFile::setPermissions(it.filePath(), QFile::ReadOwner | QFile::ExeOwner);
        return true;
    }
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr)
        return false;
    // The folders stay root's with rwxr-xr-x and each file goes to nobody, so that once the
    // process is nobody it can write the files but not change the folders; the first failure stops
    // further changes.
    bool owned = ::chmod(QFile::encodeName(folderPath).constData(), lockedFolder) == 0;
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        owned = owned && (it.fileInfo().isDir() ? ::chmod(path.constData(), lockedFolder) == 0
                                                 : ::chown(path.constData(), nobody->pw_uid, nobody->pw_gid) == 0);
    }
    return owned && becomeNobody();
}

// As a shared folder such as /tmp: anybody adds files, only their owner replaces or removes them.
bool ConstrainedSave::openFolderToAll()
{
    const mode_t stickyFolder = S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO;
    const mode_t writableFile = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    // The folder and its subfolders become rwxrwxrwt and the files rw-rw-rw-, still root's: after
    // becoming nobody, the process can write those files but the sticky bit stops it from removing
    // them or renaming over them.
    bool opened = ::chmod(QFile::encodeName(folderPath).constData(), stickyFolder) == 0;
    QDirIterator it(folderPath, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        opened = opened && ::chmod(path.constData(), it.fileInfo().isDir() ? stickyFolder : writableFile) == 0;
    }
    return opened && becomeNobody();
}

bool ConstrainedSave::becomeNobody()
{
    const passwd* nobody = getpwnam("nobody");
    // Groups first, then the group id, then the user id: once setuid has given up root, the groups
    // and group id could no longer be changed.
    return nobody != nullptr && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0
           && setuid(nobody->pw_uid) == 0;
}

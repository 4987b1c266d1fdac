/*
 * Tests RegularFile::read, RegularFile::reason and RegularFile::isAbsent against paths made by
 * SpecialPaths. A regular file within the cap must be read whole. Every other kind, and a file
 * over the cap, must yield its reason and an emptied output. A FIFO must be refused without ever
 * being opened, which WaitingWriter proves. Its thread blocks in open() for writing until the read
 * runs. If the read had opened the FIFO for reading, that open would have returned; an open still
 * ended by EINTR shows the FIFO was never touched.
 */
#include "regularfile.h"
#include "specialpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// Bytes of every regular file the read test makes. The cap rows use exactly this size, so "a byte
// over the cap" only needs a cap of 69999.
const int contentSize = 70000;


// Empty on purpose: SIGUSR1 ends the process by default, while a handler that does nothing only
// makes the blocked open fail with EINTR.
void interruptOnly(int) {}

// A thread blocked in open() for writing on a FIFO. The open returns once a reader opens the
// FIFO, and fails with EINTR when a signal interrupts it while no reader came.
class WaitingWriter
{
public:
    // Installs the handler before the thread starts, so a signal sent at any later time cannot
    // kill the process. The previous action is saved so the destructor can restore it.
    explicit WaitingWriter(const QString& fifo)
        : fifo(QFile::encodeName(fifo))
    {
        // Without SA_RESTART: the signal ends the wait instead of resuming it.
        struct sigaction action = {};
        action.sa_handler = interruptOnly;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &previousAction);
        writer = std::thread([this] {
            // Stored before the open, so state() can find this thread's /proc entry; until then it
            // stays 0 and state() reports "not started".
            threadId = pid_t(::syscall(SYS_gettid));
            const int fd = ::open(this->fifo.constData(), O_WRONLY | O_CLOEXEC);
            // errno is read straight after the failed call, before close or anything else can
            // overwrite it.
            openError = fd < 0 ? errno : 0;
            if (fd >= 0)
                ::close(fd);
            // Set only after the descriptor is closed, so the destructor's loop stops once nothing
            // of the FIFO is still open.
            ended = true;
        });
    }

    // A non-blocking open for reading succeeds on a FIFO even without a writer. It is repeated
    // every 10 ms because the writer may not have reached its open yet. The thread is joined
    // before the old SIGUSR1 action returns.
    ~WaitingWriter()
    {
        // Whatever the test saw: a reader that comes and goes ends the open.
        while (!ended) {
            const int fd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (writer.joinable())
            writer.join();
        sigaction(SIGUSR1, &previousAction, nullptr);
    }

    WaitingWriter(const WaitingWriter&) = delete;
    WaitingWriter& operator=(const WaitingWriter&) = delete;

    // Where the kernel has the thread: the number of the call it sleeps in, or "running".
    QString state() const
    {
        // The first field of this file is the number of the system call the thread sleeps in, or
        // "running".
        QFile syscall(QStringLiteral("/proc/self/task/%1/syscall").arg(threadId));
        if (threadId == 0 || !syscall.open(QIODevice::ReadOnly))
            return QStringLiteral("not started");
        return QString::fromLatin1(syscall.readAll().split(' ').value(0).trimmed());
    }

    // On Linux, open() enters the kernel as openat, so that is the number to expect while the
    // writer waits.
    bool waitsInOpen() const { return state() == QString::number(SYS_openat); }

    // Interrupts the open and tells whether it had gone through before.
    bool openedBeforeInterrupt()
    {
        // Sends the signal to the writer thread alone; join then waits until its open has returned
        // either way.
        pthread_kill(writer.native_handle(), SIGUSR1);
        writer.join();
        // Any result other than EINTR means the open had already ended before the signal, as it
        // does when a reader arrives.
        return openError != EINTR;
    }

private:
    const QByteArray fifo;
    struct sigaction previousAction = {};
    // Atomic because the writer thread sets it while the test thread reads it in state().
    std::atomic<pid_t> threadId{0};
    std::atomic<bool> ended{false};
    // Not atomic: it is read only after join, which orders the thread's write before the read.
    int openError = 0;
    std::thread writer;
};

} // namespace

class TestRegularFile : public QObject
{
    Q_OBJECT

private slots:
    void readsOnlyARegularFileWithinItsCap_data();
    void readsOnlyARegularFileWithinItsCap();
    void absentIsNothingAtAll_data();
    void absentIsNothingAtAll();
    void fifoIsRefusedUnopened_data();
    void fifoIsRefusedUnopened();

private:
    // Shared by all rows; each row's file gets its own name taken from the data tag.
    QTemporaryDir dir;
};

void TestRegularFile::readsOnlyARegularFileWithinItsCap_data()
{
    QTest::addColumn<SpecialPaths::Kind>("kind");
    QTest::addColumn<qint64>("sizeCap");
    QTest::addColumn<QString>("reason"); // empty: read

    // The content, larger than one piece of the read, fills the cap exactly.
    for (const SpecialPaths::Case& path : SpecialPaths::cases())
        QTest::newRow(path.name) << path.kind << qint64(contentSize) << path.reason;
    // Same content of 70000 bytes, but the cap is one byte smaller, so the read must refuse the
    // file.
    QTest::newRow("a byte over the cap") << SpecialPaths::Regular << qint64(contentSize - 1)
                                         << "it is larger than a file of its kind can be";
}

void TestRegularFile::readsOnlyARegularFileWithinItsCap()
{
    QFETCH(SpecialPaths::Kind, kind);
    QFETCH(qint64, sizeCap);
    QFETCH(QString, reason);
    // "link to /dev/zero" names no file.
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = dir.filePath(name);
    const QByteArray content(contentSize, 'x');
    QVERIFY(SpecialPaths::make(path, kind, content));
    const SpecialPaths::FifoWatchdog watchdog(path);

    // Filled beforehand so the comparison below proves that a refusal empties the output instead
    // of leaving it untouched.
    QByteArray read("left over");
    RegularFile::Problem problem;
    {
        std::optional<SpecialPaths::UnprivilegedFileAccess> unprivileged;
        // Only the unreadable case drops its access rights. They are held within this block alone,
        // so the checks that follow run with the thread's usual rights.
        if (kind == SpecialPaths::Unreadable && !unprivileged.emplace().active())
            QSKIP("the file access rights of this thread cannot be dropped");
        problem = RegularFile::read(path, sizeCap, read);
    }
    QVERIFY2(!watchdog.fired(), "the read waited on the FIFO");
    QCOMPARE(RegularFile::reason(problem), reason);
    QCOMPARE(read, reason.isEmpty() ? content : QByteArray());
    QVERIFY(SpecialPaths::isStill(path, kind));
}

void TestRegularFile::absentIsNothingAtAll_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("absent");

    // Only a name that does not exist counts as absent. A name below a regular file counts too,
    // because no file can be there. A dangling link is itself present.
    QTest::newRow("nothing") << "none" << true;
    QTest::newRow("below a file") << "file/none" << true;
    QTest::newRow("dangling link") << "link" << false;
    QTest::newRow("regular file") << "file" << false;
}

void TestRegularFile::absentIsNothingAtAll()
{
    QFETCH(QString, name);
    QFETCH(bool, absent);
    QTemporaryDir folder;
    QVERIFY(SpecialPaths::make(folder.filePath("file"), SpecialPaths::Regular, "x"));
    QVERIFY(SpecialPaths::make(folder.filePath("link"), SpecialPaths::DanglingLink, QByteArray()));
    QCOMPARE(RegularFile::isAbsent(folder.filePath(name)), absent);
}

void TestRegularFile::fifoIsRefusedUnopened_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("FIFO") << false;
    QTest::newRow("link to a FIFO") << true;
}

void TestRegularFile::fifoIsRefusedUnopened()
{
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("gen.cnf"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString path = throughLink ? dir.filePath(QStringLiteral("link.cnf")) : fifo;
    if (throughLink)
        QVERIFY(QFile::link(fifo, path));
    // Without this file, waitsInOpen() could never become true, so the case is skipped instead of
    // failing.
    if (!QFile(QStringLiteral("/proc/thread-self/syscall")).open(QIODevice::ReadOnly))
        QSKIP("where a thread waits cannot be seen here");
    WaitingWriter writer(fifo);
    // The read must run while the writer is known to sleep in its open; otherwise an EINTR could
    // not show that no reader came.
    QVERIFY2(QTest::qWaitFor([&] { return writer.waitsInOpen(); }, 5000),
             qPrintable(QStringLiteral("the writer does not wait in open(): ") + writer.state()));

    QByteArray content("left over");
    QCOMPARE(RegularFile::read(path, RegularFile::anySize, content), RegularFile::Problem::NotRegular);
    QCOMPARE(content, QByteArray());
    QVERIFY2(!writer.openedBeforeInterrupt(), "the read opened the FIFO: the writer waiting for a reader went on");
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"

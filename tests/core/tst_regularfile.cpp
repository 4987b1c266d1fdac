// What is no regular file is refused before it is opened: an open has effects of its own on a
// device, and the read end of a FIFO opened lets a writer waiting for a reader go on.
#include "regularfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

void interruptOnly(int) {}

// A thread blocked in open() for writing on a FIFO. The open returns once a reader opens the
// FIFO, and fails with EINTR when a signal interrupts it while no reader came.
class WaitingWriter
{
public:
    explicit WaitingWriter(const QString& fifo)
        : fifo(QFile::encodeName(fifo))
    {
        // Without SA_RESTART: the signal ends the wait instead of resuming it.
        struct sigaction action = {};
        action.sa_handler = interruptOnly;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &previousAction);
        writer = std::thread([this] {
            threadId = pid_t(::syscall(SYS_gettid));
            const int fd = ::open(this->fifo.constData(), O_WRONLY | O_CLOEXEC);
            openError = fd < 0 ? errno : 0;
            if (fd >= 0)
                ::close(fd);
            ended = true;
        });
    }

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
        QFile syscall(QStringLiteral("/proc/self/task/%1/syscall").arg(threadId));
        if (threadId == 0 || !syscall.open(QIODevice::ReadOnly))
            return QStringLiteral("not started");
        return QString::fromLatin1(syscall.readAll().split(' ').value(0).trimmed());
    }

    bool waitsInOpen() const { return state() == QString::number(SYS_openat); }

    // Interrupts the open and tells whether it had gone through before.
    bool openedBeforeInterrupt()
    {
        pthread_kill(writer.native_handle(), SIGUSR1);
        writer.join();
        return openError != EINTR;
    }

private:
    const QByteArray fifo;
    struct sigaction previousAction = {};
    std::atomic<pid_t> threadId{0};
    std::atomic<bool> ended{false};
    int openError = 0;
    std::thread writer;
};

} // namespace

class TestRegularFile : public QObject
{
    Q_OBJECT

private slots:
    void fifoIsRefusedUnopened_data();
    void fifoIsRefusedUnopened();
};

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
    if (!QFile(QStringLiteral("/proc/thread-self/syscall")).open(QIODevice::ReadOnly))
        QSKIP("where a thread waits cannot be seen here");
    WaitingWriter writer(fifo);
    QVERIFY2(QTest::qWaitFor([&] { return writer.waitsInOpen(); }, 5000),
             qPrintable(QStringLiteral("the writer does not wait in open(): ") + writer.state()));

    QByteArray content("left over");
    QCOMPARE(RegularFile::read(path, content), RegularFile::Problem::NotRegular);
    QCOMPARE(content, QByteArray());
    QVERIFY2(!writer.openedBeforeInterrupt(), "the read opened the FIFO: the writer waiting for a reader went on");
}

QTEST_APPLESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"

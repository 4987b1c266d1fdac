// The editor's network file and an imported file replaced by a FIFO, a device, a folder, a link
// that leads nowhere or a file larger than any network file, with the editor as a child process:
// its window says so at once and goes on, and the built editor still ends on SIGTERM.
#include "childmemory.h"
#include "filecontent.h"
#include "networkfile.h"
#include "specialpaths.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const int waitMs = 30000;

const QByteArray goodNetwork = R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 7, "ncbs": [{"submaster_id": 4}]}]})";

} // namespace

class TestRefusedFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileThatIsNoRegularFileIsRefusedAtOnce_data();
    void fileThatIsNoRegularFileIsRefusedAtOnce();

private:
    void start(QProcess& process, const QString& program, const QStringList& arguments) const;

    std::unique_ptr<QTemporaryDir> home;
};

void TestRefusedFiles::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
}

void TestRefusedFiles::cleanup()
{
    home.reset();
}

void TestRefusedFiles::start(QProcess& process, const QString& program, const QStringList& arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home->path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.debug=true"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(TestPaths::runDir());
    process.start(program, arguments);
    QVERIFY(process.waitForStarted(waitMs));
}

void TestRefusedFiles::fileThatIsNoRegularFileIsRefusedAtOnce_data()
{
    QTest::addColumn<bool>("imported");
    QTest::addColumn<SpecialPaths::Kind>("kind");
    QTest::addColumn<qint64>("size"); // of a regular file made sparse
    QTest::addColumn<QString>("reason");

    for (const SpecialPaths::Case& path : SpecialPaths::cases()) {
        // Root reads an unreadable file all the same; its refusal is the reader's own test.
        if (path.kind == SpecialPaths::Regular || path.kind == SpecialPaths::Missing
            || path.kind == SpecialPaths::Unreadable)
            continue;
        QTest::addRow("network file, %s", path.name) << false << path.kind << qint64(0) << path.reason;
        // The file dialog opens a folder and takes no name that leads nowhere.
        if (path.kind != SpecialPaths::Folder && path.kind != SpecialPaths::DanglingLink)
            QTest::addRow("imported file, %s", path.name) << true << path.kind << qint64(0) << path.reason;
    }
    const QString tooLarge = QStringLiteral("it is larger than a file of its kind can be");
    const qint64 size = NetworkFile::largestBytes + 1;
    QTest::newRow("network file, a byte larger than any network") << false << SpecialPaths::Regular << size << tooLarge;
    QTest::newRow("imported file, a byte larger than any network") << true << SpecialPaths::Regular << size << tooLarge;
}

void TestRefusedFiles::fileThatIsNoRegularFileIsRefusedAtOnce()
{
    QFETCH(bool, imported);
    QFETCH(SpecialPaths::Kind, kind);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    const QString networkFile = home->filePath(QStringLiteral("data/veltoncb/config.net"));
    QVERIFY(QDir().mkpath(QFileInfo(networkFile).path()));
    const QString path = imported ? home->filePath(QStringLiteral("other.net")) : networkFile;
    if (imported)
        writeFile(networkFile, goodNetwork);
    QVERIFY(size > 0 ? SpecialPaths::makeSparse(path, size) : SpecialPaths::make(path, kind, QByteArray()));
    const QString box = QStringLiteral("box Load network configuration file: Unable to read file \"%1\": %2\n").arg(path, reason);

    {
        // Ends a blocked open, so that the editor's window fails the test instead of hanging it.
        const SpecialPaths::FifoWatchdog watchdog(path);
        QProcess probe;
        start(probe, TestPaths::networkProbe(), imported ? QStringList{"import", path} : QStringList());
        QVERIFY(probe.waitForFinished(waitMs));
        const QString printed = QString::fromLocal8Bit(probe.readAllStandardOutput());
        if (imported) {
            // The network shown before is back as it was.
            const QString tree = printed.left(printed.indexOf(QStringLiteral("box ")));
            QVERIFY2(tree.contains(QStringLiteral("COM3 | ")), qPrintable(printed));
            QCOMPARE(printed, tree + box + tree);
        } else {
            QVERIFY2(printed.startsWith(box), qPrintable(printed));
        }
    }
    // Nothing of the file was held: the editor stays at its own size, far below the cap.
    const qint64 peakMb = largestChildPeakMb();
    QVERIFY2(peakMb > 0 && peakMb < 256 + NetworkFile::largestBytes / (1024 * 1024), qPrintable(QString::number(peakMb)));

    if (!imported) {
        QProcess editor;
        start(editor, TestPaths::runDir() + QStringLiteral("/radmap.exe"), {});
        QByteArray log;
        QTRY_VERIFY_WITH_TIMEOUT((log += editor.readAllStandardError()).contains("Load from"), waitMs);
        // From the read on, ending takes far less than the watchdog's seconds.
        const SpecialPaths::FifoWatchdog watchdog(path);
        editor.terminate();
        QVERIFY(editor.waitForFinished(waitMs));
        QVERIFY2(!watchdog.fired(), "the editor waited on the FIFO");
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        // As after any file that cannot be read at start.
        QCOMPARE(editor.exitCode(), 1);
    }
    QVERIFY(size > 0 ? QFileInfo(path).size() == size : SpecialPaths::isStill(path, kind));
}

QTEST_MAIN(TestRefusedFiles)
#include "tst_refusedfiles.moc"

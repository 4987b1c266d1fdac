// The built main program, started as a child process from its run directory, and this test run
// as the program where the test needs files beside it or a user in it (ProgramAsChild). A running
// program is ended with SIGTERM, which it takes like a close of its main window.
#include "constrainedsave.h"
#include "filecontent.h"
#include "folderfiles.h"
#include "leftovers.h"
#include "programaschild.h"
#include "singleinstanceguard.h"
#include "specialpaths.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QToolBar>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <signal.h>

namespace {

const char usageLines[] = "\t-l <Language> ............ Set display language\n"
                          "\t-h ....................... Print help (this message)\n";

// Where the program runs, and where this test reads back the window geometry it stored: decoded
// on another platform's screen, the geometry is another one or refused.
const char programPlatform[] = "offscreen";

const int startTimeoutMs = 30000;
// 64 MB through a pipe, and the program's start before it, on a machine busy with other tests.
const int floodTimeoutMs = 60000;
// Well under a second on a quiet machine; the bound leaves room for a loaded one and still
// catches a wait for the splash (over 5 s) or for the grace of the driver or the editor (30 s).
const qint64 endBoundMs = 3000;

// Set for the program run by the test: it opens the network editor once its window shows.
const char opensEditorVariable[] = "VELTO_TEST_OPENS_EDITOR";

QString program()
{
    return TestPaths::runDir() + QStringLiteral("/veltozem2");
}

QString usageOf(const QString& argv0)
{
    return QStringLiteral("Usage: ") + argv0 + QLatin1Char('\n') + QLatin1String(usageLines);
}

void writeJson(const QString& path, const QJsonObject& top)
{
    writeFile(path, QJsonDocument(top).toJson());
}

QByteArray storedBytes(const QJsonObject& gui, const char* key)
{
    return QByteArray::fromBase64(gui.value(QLatin1String(key)).toString().toLatin1());
}

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// In the test run as the program: tells each message box on standard output as
// "box: <title> | <text>" and answers it; with opensEditorVariable set, opens the network editor
// once the main window shows.
class ProgramUser : public QObject
{
public:
    explicit ProgramUser(QObject* application)
        : QObject(application)
    {
        application->installEventFilter(this);
    }

    static void onApplicationBuilt() { new ProgramUser(QCoreApplication::instance()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            std::printf("box: %s | %s\n", qUtf8Printable(box->windowTitle()), qUtf8Printable(box->text()));
            std::fflush(stdout);
            QTimer::singleShot(0, box, &QDialog::accept);
        } else if (qobject_cast<MainWindow*>(watched) != nullptr && qEnvironmentVariableIsSet(opensEditorVariable)) {
            auto* editorEntry = watched->findChild<QAction*>(QStringLiteral("actionNetworkConfiguration"));
            QTimer::singleShot(0, editorEntry, &QAction::trigger);
        }
        return false;
    }
};

// A main window with the program's tool bar name, to read and write its stored state.
struct StateWindow
{
    QMainWindow window;
    QToolBar* toolBar;

    StateWindow()
        : toolBar(new QToolBar(&window))
    {
        toolBar->setObjectName(QStringLiteral("mainToolBar"));
        window.addToolBar(Qt::TopToolBarArea, toolBar);
    }
};

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void usageOptions_data();
    void usageOptions();
    void secondInstanceEndsAtOnce();
    void guardOfCrashedInstanceDoesNotBlock();
    void startStoresLayoutOnCloseAndRestoresItNextTime();
    void terminationDuringStartDialogEndsProgram_data();
    void terminationDuringStartDialogEndsProgram();
    void terminationEndsProgramWithinASecond_data();
    void terminationEndsProgramWithinASecond();
    void terminationWhileEditorRunsEndsProgramSoon_data();
    void terminationWhileEditorRunsEndsProgramSoon();
    void startRemovesWhatKilledSavesLeft();
    void savePastFileSizeLimitIsReported_data();
    void savePastFileSizeLimitIsReported();
    void floodWithoutFrameEndsKeepsMemoryBoundedAndEnds();

private:
    std::unique_ptr<QProcess> start(const QStringList& arguments = {}, const QString& path = program());
    QString programCopy();
    void waitUntilStarted(QProcess& process);
    void closeAndWait(QProcess& process);
    void writeSettings(const QString& driver = QStringLiteral("./VeltoMOC.exe"));

    std::unique_ptr<QTemporaryDir> home;
    QProcessEnvironment environment;
    QString dataDir;
    QByteArray startLog;
};

void TestProgram::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    // This process's runtime folder too: the test looks for the program's lock there, and the
    // copy of the test run under a save's constraints inherits it; left at the removed home of
    // an ended test, Qt in that copy would make the folder again.
    qputenv("XDG_RUNTIME_DIR", home->path().toUtf8());
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home->filePath(QStringLiteral("config")));
    // The test's copies keep Qt's settings in a temporary folder: one killed leaves it in home.
    environment.insert(QStringLiteral("TMPDIR"), home->path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(programPlatform));
    // "Start using language" tells that the application object is up.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.debug=true"));
    dataDir = home->filePath(QStringLiteral("data/veltozem2"));
    QVERIFY(QDir().mkpath(dataDir));
}

void TestProgram::cleanup()
{
    home.reset();
}

std::unique_ptr<QProcess> TestProgram::start(const QStringList& arguments, const QString& path)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(path);
    process->setArguments(arguments);
    process->setWorkingDirectory(TestPaths::runDir());
    process->setProcessEnvironment(environment);
    process->start();
    startLog.clear();
    return process;
}

// This test as the program in the folder "program" of home, to be started with
// ProgramAsChild::argument: it runs with ProgramUser.
QString TestProgram::programCopy()
{
    const QString programDir = home->filePath(QStringLiteral("program"));
    const QString copy = QDir().mkpath(programDir)
                             ? ProgramAsChild::copyInto(QCoreApplication::applicationFilePath(), programDir, {})
                             : QString();
    if (copy.isEmpty())
        qFatal("cannot copy the test into %s", qPrintable(programDir));
    return copy;
}

void TestProgram::waitUntilStarted(QProcess& process)
{
    QVERIFY(process.waitForStarted(startTimeoutMs));
    TIMED_VERIFY((startLog += process.readAllStandardError()).contains("Start using language"), startTimeoutMs);
}

void TestProgram::closeAndWait(QProcess& process)
{
    process.terminate();
    QVERIFY(process.waitForFinished(startTimeoutMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void TestProgram::writeSettings(const QString& driver)
{
    writeJson(dataDir + QStringLiteral("/all.cnf"), {{"timestamp", "1"}});
    writeJson(dataDir + QStringLiteral("/gen.cnf"), {{"driver", driver}, {"language", "en"}, {"picture", ""}});
    writeJson(dataDir + QStringLiteral("/gui.cnf"), {});
    writeJson(dataDir + QStringLiteral("/ncb.cnf"), {{"ncbs", QJsonArray()}});
}

void TestProgram::usageOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("usages");

    QTest::newRow("-h") << QStringList{"-h"} << "" << 1;
    QTest::newRow("-x -h") << QStringList{"-x", "-h"} << "illegal option -- x\n" << 2;
    QTest::newRow("-d -l de -h") << QStringList{"-d", "-l", "de", "-h"} << "" << 1;
}

void TestProgram::usageOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    QFETCH(int, usages);

    auto process = start(arguments);
    QVERIFY(process->waitForFinished(startTimeoutMs));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(process->readAllStandardOutput()), printed);
    QCOMPARE(QString::fromLocal8Bit(process->readAllStandardError()), usageOf(program()).repeated(usages));
}

void TestProgram::secondInstanceEndsAtOnce()
{
    writeSettings();
    auto first = start();
    waitUntilStarted(*first);

    auto second = start({"-l", "de"});
    QVERIFY(second->waitForFinished(startTimeoutMs));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 1);
    QCOMPARE(second->readAllStandardOutput(), QByteArray());
    QCOMPARE(second->readAllStandardError(), QByteArray());
    QCOMPARE(first->state(), QProcess::Running);

    closeAndWait(*first);
}

void TestProgram::guardOfCrashedInstanceDoesNotBlock()
{
    writeSettings();
    auto crashed = start();
    waitUntilStarted(*crashed);
    crashed->kill();
    QVERIFY(crashed->waitForFinished(startTimeoutMs));
    QVERIFY(QFile::exists(SingleInstanceGuard::lockFilePath(QStringLiteral("$veltozem2$"))));

    auto next = start();
    waitUntilStarted(*next);
    closeAndWait(*next);
}

void TestProgram::startStoresLayoutOnCloseAndRestoresItNextTime()
{
    writeSettings();
    auto first = start();
    waitUntilStarted(*first);
    // Asked to end during the splash, it still shows the window and closes it.
    closeAndWait(*first);

    QJsonObject gui = readJson(dataDir + QStringLiteral("/gui.cnf"));
    for (const char* key : {"winGeometry", "winState", "splitterState"})
        QVERIFY2(!storedBytes(gui, key).isEmpty(), key);
    StateWindow stored;
    QVERIFY(stored.window.restoreState(storedBytes(gui, "winState"), 0));
    QCOMPARE(stored.window.toolBarArea(stored.toolBar), Qt::TopToolBarArea);

    // A layout of our own: a smaller window with its tool bar on the left.
    QWidget sized;
    sized.resize(760, 540);
    StateWindow leftBar;
    leftBar.window.addToolBar(Qt::LeftToolBarArea, leftBar.toolBar);
    gui.insert(QStringLiteral("winGeometry"), base64(sized.saveGeometry()));
    gui.insert(QStringLiteral("winState"), base64(leftBar.window.saveState(0)));
    writeJson(dataDir + QStringLiteral("/gui.cnf"), gui);

    auto next = start();
    waitUntilStarted(*next);
    closeAndWait(*next);

    const QJsonObject again = readJson(dataDir + QStringLiteral("/gui.cnf"));
    QWidget restoredSize;
    QVERIFY(restoredSize.restoreGeometry(storedBytes(again, "winGeometry")));
    QCOMPARE(restoredSize.size(), QSize(760, 540));
    StateWindow restored;
    QVERIFY(restored.window.restoreState(storedBytes(again, "winState"), 0));
    QCOMPARE(restored.window.toolBarArea(restored.toolBar), Qt::LeftToolBarArea);
}

void TestProgram::terminationDuringStartDialogEndsProgram_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("logLine");
    // No marker: the first-start wizard waits. An unreadable general section, or a FIFO in
    // place of the controller records: the box "Fatal error" waits.
    QTest::newRow("first-start wizard") << "" << QByteArray("First start for");
    QTest::newRow("fatal error box") << "gen.cnf not JSON" << QByteArray("gen.cnf");
    QTest::newRow("FIFO as ncb.cnf") << "ncb.cnf a FIFO" << QByteArray("ncb.cnf");
}

void TestProgram::terminationDuringStartDialogEndsProgram()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, logLine);
    if (stored == QLatin1String("gen.cnf not JSON")) {
        writeJson(dataDir + QStringLiteral("/all.cnf"), {{"timestamp", "1"}});
        writeFile(dataDir + QStringLiteral("/gen.cnf"), "{ not json");
    } else if (stored == QLatin1String("ncb.cnf a FIFO")) {
        writeSettings();
        QFile::remove(dataDir + QStringLiteral("/ncb.cnf"));
        QVERIFY(SpecialPaths::make(dataDir + QStringLiteral("/ncb.cnf"), SpecialPaths::Fifo, QByteArray()));
    }
    const QStringList filesBefore = QDir(dataDir).entryList(QDir::Files);
    auto process = start();
    QVERIFY(process->waitForStarted(startTimeoutMs));
    QByteArray log;
    TIMED_VERIFY((log += process->readAllStandardError()).contains(logLine), startTimeoutMs);

    process->terminate();
    const bool ended = process->waitForFinished(startTimeoutMs);
    if (!ended)
        process->kill();
    QVERIFY(ended);
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    // Ended as a cancel: no window came up, nothing was written.
    QVERIFY(!(log + process->readAllStandardError()).contains("Start using language"));
    QCOMPARE(QDir(dataDir).entryList(QDir::Files), filesBefore);
    if (stored == QLatin1String("ncb.cnf a FIFO"))
        QVERIFY(SpecialPaths::isStill(dataDir + QStringLiteral("/ncb.cnf"), SpecialPaths::Fifo));
}

void TestProgram::terminationEndsProgramWithinASecond_data()
{
    QTest::addColumn<QString>("driverScript");
    QTest::addColumn<QByteArray>("logLine");
    // Asked right after the start, before or while the splash shows.
    QTest::newRow("splash") << "" << QByteArray("Start using language");
    QTest::newRow("driver ignoring quit") << "ignore-quit\nerr hung\\n" << QByteArray("Driver STDERR \"hung\"");
}

void TestProgram::terminationEndsProgramWithinASecond()
{
    QFETCH(QString, driverScript);
    QFETCH(QByteArray, logLine);
    if (driverScript.isEmpty()) {
        writeSettings();
    } else {
        const QString script = home->filePath(QStringLiteral("driver.txt"));
        writeFile(script, driverScript.toUtf8());
        environment.insert(QStringLiteral("FAKEDRIVER_SCRIPT"), script);
        writeSettings(TestPaths::fakeDriver());
    }
    auto process = start();
    QVERIFY(process->waitForStarted(startTimeoutMs));
    TIMED_VERIFY((startLog += process->readAllStandardError()).contains(logLine), startTimeoutMs);

    QElapsedTimer ending;
    ending.start();
    closeAndWait(*process);
    QVERIFY2(ending.elapsed() < endBoundMs, qPrintable(QString::number(ending.elapsed())));
    // It ended as after a close of its window.
    QVERIFY(readJson(dataDir + QStringLiteral("/gui.cnf")).contains(QStringLiteral("winGeometry")));
}

void TestProgram::terminationWhileEditorRunsEndsProgramSoon_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("writes");
    // The pid goes out only once the editor is ready for the signal; an orphaned sleep would
    // hold CTest's pipe.
    QTest::newRow("editor writing its changes when asked to end")
        << "trap 'kill $!; touch changes; exit 0' TERM\n"
           "sleep 600 >/dev/null 2>&1 &\n"
           "echo $$ > pid\n"
           "wait $!\n"
        << true;
    QTest::newRow("editor ignoring the request to end") << "trap '' TERM\n"
                                                           "echo $$ > pid\n"
                                                           "exec sleep 600 >/dev/null 2>&1\n"
                                                        << false;
}

// The program waits for the network editor it started; asked to end meanwhile, it asks the
// editor to end and ends soon whatever the editor does.
void TestProgram::terminationWhileEditorRunsEndsProgramSoon()
{
    QFETCH(QString, editor);
    QFETCH(bool, writes);
    const QString copy = programCopy();
    const QString programDir = QFileInfo(copy).path();
    const QString editorPath = programDir + QStringLiteral("/radmap.exe");
    writeFile(editorPath, "#!/bin/sh\n" + editor.toUtf8());
    QVERIFY(QFile::setPermissions(editorPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    writeSettings(TestPaths::fakeDriver());
    environment.insert(QLatin1String(opensEditorVariable), QStringLiteral("1"));
    auto process = start({ProgramAsChild::argument}, copy);
    QVERIFY(process->waitForStarted(startTimeoutMs));
    QFile pidFile(programDir + QStringLiteral("/pid"));
    TIMED_VERIFY(pidFile.size() > 0 || process->state() == QProcess::NotRunning, startTimeoutMs);
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t editorPid = pid_t(pidFile.readAll().trimmed().toInt());
    QVERIFY(editorPid > 0);

    QElapsedTimer ending;
    ending.start();
    process->terminate();
    const bool ended = process->waitForFinished(10000);
    if (!ended)
        process->kill();
    QVERIFY2(ended, "still running 10 s after SIGTERM");
    QVERIFY2(ending.elapsed() < endBoundMs, qPrintable(QString::number(ending.elapsed())));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 0);
    QCOMPARE(QFile::exists(programDir + QStringLiteral("/changes")), writes);
    // Not left behind.
    QTRY_COMPARE_WITH_TIMEOUT(::kill(editorPid, 0), -1, 2000);
}

// The program owns its data folder; what a save killed before its rename left there is removed
// at the next start, but only by the copy that holds the guard.
void TestProgram::startRemovesWhatKilledSavesLeft()
{
    writeSettings();
    const qint64 killed = Leftovers::endedWriter();
    QVERIFY(killed > 0);
    QVERIFY(Leftovers::plant(dataDir, QStringLiteral("ncb.cnf"), killed));
    QVERIFY(Leftovers::plant(dataDir, QStringLiteral("gui.cnf"), killed));
    writeFile(dataDir + QStringLiteral("/ncb.cnf.bak"), "{}");
    const QString elsewhere = home->filePath(QStringLiteral("data"));
    QVERIFY(Leftovers::plant(elsewhere, QStringLiteral("ncb.cnf"), killed));
    auto first = start();
    waitUntilStarted(*first);
    QCOMPARE(QDir(dataDir).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"all.cnf", "gen.cnf", "gui.cnf", "ncb.cnf", "ncb.cnf.bak"}));
    QVERIFY(QFile::exists(elsewhere + QLatin1Char('/') + Leftovers::name(QStringLiteral("ncb.cnf"), killed)));

    // As if the running copy were saving: a second copy ends and leaves its file alone.
    QVERIFY(Leftovers::plant(dataDir, QStringLiteral("ncb.cnf"), first->processId()));
    auto second = start();
    QVERIFY(second->waitForFinished(startTimeoutMs));
    QCOMPARE(second->exitCode(), 1);
    QVERIFY(QFile::exists(dataDir + QLatin1Char('/') + Leftovers::name(QStringLiteral("ncb.cnf"), first->processId())));
    closeAndWait(*first);
}

void TestProgram::savePastFileSizeLimitIsReported_data()
{
    QTest::addColumn<ConstrainedSave::Constraint>("constraint");
    QTest::newRow("signal ignored") << ConstrainedSave::FileSizeLimit;
    // As "ulimit -f" in a shell leaves it: the signal would end the program.
    QTest::newRow("signal at its default action") << ConstrainedSave::FileSizeLimitSignalAtDefault;
}

// The controller records, saved when the link adds records for the simulator's units, would grow
// past the file-size limit: the program says so and goes on, and the files stay whole.
void TestProgram::savePastFileSizeLimitIsReported()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    writeSettings(TestPaths::simulator());
    // A site of records for other units: the limit leaves room for every other file.
    QJsonArray records;
    for (int unit = 1; unit <= 20; ++unit) {
        QJsonArray areas;
        for (int group = 1; group <= 16; ++group)
            areas.append(areaOf(group, group * 400));
        records.append(record(9, unit, areas));
    }
    writeJson(dataDir + QStringLiteral("/ncb.cnf"), {{"ncbs", records}});
    const FolderFiles before = filesIn(dataDir);
    // Copied before the limit holds: the copy is larger.
    const QString copy = programCopy();
    QVERIFY(constrained.constrain(before.value(QStringLiteral("ncb.cnf")).size()));

    auto process = start({ProgramAsChild::argument}, copy);
    QVERIFY(process->waitForStarted(startTimeoutMs));
    const QString failure = QStringLiteral("box: Information | Unable to write file \"%1/ncb.cnf\": "
                                           "the file would be larger than allowed\n")
                                .arg(dataDir);
    QString told;
    TIMED_VERIFY((told += QString::fromUtf8(process->readAllStandardOutput())).contains(failure)
                     || process->state() == QProcess::NotRunning,
                 startTimeoutMs);
    QVERIFY2(process->state() == QProcess::Running,
             qPrintable(QStringLiteral("ended (signal %1) after telling:\n%2").arg(process->exitCode()).arg(told)));
    closeAndWait(*process);
    FolderFiles after = filesIn(dataDir);
    // The close stores the window's layout, a small file.
    QVERIFY(after.take(QStringLiteral("gui.cnf")).contains("winGeometry"));
    FolderFiles unchanged = before;
    unchanged.remove(QStringLiteral("gui.cnf"));
    QCOMPARE(after, unchanged);
}

// Peak resident memory of a running process, in MB.
qint64 peakMemoryMb(const QProcess& process)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
}

void TestProgram::floodWithoutFrameEndsKeepsMemoryBoundedAndEnds()
{
    const QString script = home->filePath(QStringLiteral("flood.txt"));
    writeFile(script, "ignore-quit\nflood never ending frame ");
    environment.insert(QStringLiteral("FAKEDRIVER_SCRIPT"), script);
    writeSettings(TestPaths::fakeDriver());
    auto process = start();
    waitUntilStarted(*process);
    TIMED_VERIFY2((startLog += process->readAllStandardError()).contains("driver killed"), "the flood went on",
                  floodTimeoutMs);
    const qint64 peakMb = peakMemoryMb(*process);
    // Without a bound the link's buffer grows by about 100 MB a second.
    QVERIFY2(peakMb > 0 && peakMb < 1024, qPrintable(QString::number(peakMb)));

    QElapsedTimer ending;
    ending.start();
    closeAndWait(*process);
    QVERIFY2(ending.elapsed() < 40000, qPrintable(QString::number(ending.elapsed())));
}

int main(int argc, char* argv[])
{
    if (ProgramAsChild::requested(argc, argv))
        return ProgramAsChild::run(argv[0], &ProgramUser::onApplicationBuilt);
    qputenv("QT_QPA_PLATFORM", programPlatform);
    QApplication application(argc, argv);
    TestProgram test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program.moc"

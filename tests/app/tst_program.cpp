// The built main program, started as a child process from its run directory. A running copy
// is ended with SIGTERM, which the program takes like a close of its main window.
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
#include <QProcess>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

const char usageLines[] = "\t-l <Language> ............ Set display language\n"
                          "\t-h ....................... Print help (this message)\n";

// Where the program runs, and where this test reads back the window geometry it stored: decoded
// on another platform's screen, the geometry is another one or refused.
const char programPlatform[] = "offscreen";

const int startTimeoutMs = 30000;
// 64 MB through a pipe, and the program's start before it, on a machine busy with other tests.
const int floodTimeoutMs = 60000;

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
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(top).toJson());
}

QByteArray storedBytes(const QJsonObject& gui, const char* key)
{
    return QByteArray::fromBase64(gui.value(QLatin1String(key)).toString().toLatin1());
}

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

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
    void floodWithoutFrameEndsKeepsMemoryBoundedAndEnds();

private:
    std::unique_ptr<QProcess> start(const QStringList& arguments = {});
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
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home->path());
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

std::unique_ptr<QProcess> TestProgram::start(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(program());
    process->setArguments(arguments);
    process->setWorkingDirectory(TestPaths::runDir());
    process->setProcessEnvironment(environment);
    process->start();
    startLog.clear();
    return process;
}

void TestProgram::waitUntilStarted(QProcess& process)
{
    QVERIFY(process.waitForStarted(startTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT((startLog += process.readAllStandardError()).contains("Start using language"), startTimeoutMs);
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
    qputenv("XDG_RUNTIME_DIR", home->path().toUtf8());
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
        QFile gen(dataDir + QStringLiteral("/gen.cnf"));
        QVERIFY(gen.open(QIODevice::WriteOnly));
        gen.write("{ not json");
    } else if (stored == QLatin1String("ncb.cnf a FIFO")) {
        writeSettings();
        QFile::remove(dataDir + QStringLiteral("/ncb.cnf"));
        QVERIFY(SpecialPaths::make(dataDir + QStringLiteral("/ncb.cnf"), SpecialPaths::Fifo, QByteArray()));
    }
    const QStringList filesBefore = QDir(dataDir).entryList(QDir::Files);
    auto process = start();
    QVERIFY(process->waitForStarted(startTimeoutMs));
    QByteArray log;
    QTRY_VERIFY_WITH_TIMEOUT((log += process->readAllStandardError()).contains(logLine), startTimeoutMs);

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
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(driverScript.toUtf8());
        file.close();
        environment.insert(QStringLiteral("FAKEDRIVER_SCRIPT"), script);
        writeSettings(TestPaths::fakeDriver());
    }
    auto process = start();
    QVERIFY(process->waitForStarted(startTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT((startLog += process->readAllStandardError()).contains(logLine), startTimeoutMs);

    QElapsedTimer ending;
    ending.start();
    closeAndWait(*process);
    // Well under a second on a quiet machine; the bound leaves room for a loaded one and still
    // catches a wait for the splash (over 5 s) or for the driver's grace (30 s).
    const qint64 endBoundMs = 3000;
    QVERIFY2(ending.elapsed() < endBoundMs, qPrintable(QString::number(ending.elapsed())));
    // It ended as after a close of its window.
    QVERIFY(readJson(dataDir + QStringLiteral("/gui.cnf")).contains(QStringLiteral("winGeometry")));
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
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ignore-quit\nflood never ending frame ");
    file.close();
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
    qputenv("QT_QPA_PLATFORM", programPlatform);
    QApplication application(argc, argv);
    TestProgram test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_program.moc"

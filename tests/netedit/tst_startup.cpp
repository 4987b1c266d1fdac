// The built editor started as a child process from its run directory, over a data folder of
// its own. A running editor is ended with SIGTERM, which cancels its open boxes and closes it.
#include "filecontent.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Bound in milliseconds on each wait for a start, a log line or an end, so a hanging editor fails
// its case instead of stalling the run.
const int waitMs = 30000;

const char usageLines[] = "\t-l <Language> ............ Set display language\n"
                          "\t-h ....................... Print help (this message)\n";

const QByteArray goodNetwork = R"({"net": [{"name": "COM3", "type": "lrr", "master_id": 7, "ncbs": [{"submaster_id": 4}]}]})";

// usage() builds its first line from this same path, so the expected text matches what the editor
// prints only when the editor is started by this path.
QString program()
{
    return TestPaths::runDir() + QStringLiteral("/radmap.exe");
}

// The whole help text expected on standard error. endsBeforeAnyWindow compares it repeated, and
// startsAndEnds counts how often it occurs.
QString usage()
{
    return QStringLiteral("Usage: ") + program() + QLatin1Char('\n') + QLatin1String(usageLines);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void endsBeforeAnyWindow_data();
    void endsBeforeAnyWindow();
    void startsAndEnds_data();
    void startsAndEnds();

private:
    QString networkFile() const { return home->filePath(QStringLiteral("data/veltoncb/config.net")); }
    void run(QProcess& process, const QStringList& arguments, const QProcessEnvironment& environment);

    // Made anew by init and deleted with its contents by cleanup's reset, so no data folder or
    // network file carries over from one case to the next.
    std::unique_ptr<QTemporaryDir> home;
};

void TestStartup::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
}

void TestStartup::cleanup()
{
    home.reset();
}

// Only the data and runtime folders are added to the caller's environment, so each test decides
// the display and logging settings itself. With XDG_DATA_HOME inside home, the editor's data
// folder can only appear there.
void TestStartup::run(QProcess& process, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcessEnvironment withData = environment;
    withData.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
    withData.insert(QStringLiteral("XDG_RUNTIME_DIR"), home->path());
    process.setProgram(program());
    process.setArguments(arguments);
    process.setWorkingDirectory(TestPaths::runDir());
    process.setProcessEnvironment(withData);
    process.start();
    // A program that cannot be started fails the case here, before any later wait runs on a dead
    // process.
    QVERIFY(process.waitForStarted(waitMs));
}

// Each row ends through -h with exit code 0 and prints its usage text the given number of times.
// For example, "-x -h" yields one message on standard output and the usage text twice on standard
// error.
void TestStartup::endsBeforeAnyWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("usages");

    QTest::newRow("-h") << QStringList{"-h"} << "" << 1;
    QTest::newRow("-l de -h") << QStringList{"-l", "de", "-h"} << "" << 1;
    QTest::newRow("-x -h") << QStringList{"-x", "-h"} << "illegal option -- x\n" << 2;
    QTest::newRow("-c value -h") << QStringList{"-cvalue", "-h"} << "" << 2;
}

// Without any display to open: the usage text needs no application object.
void TestStartup::endsBeforeAnyWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printed);
    QFETCH(int, usages);

    // With every display variable removed, an editor that needed a display could not end with the
    // exit code 0 that the case demands.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess process;
    run(process, arguments, environment);
    QVERIFY(process.waitForFinished(waitMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()), printed);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), usage().repeated(usages));
    // The data folder is never made, so the early exit happens before the editor touches its
    // files.
    QVERIFY(!QDir(home->filePath(QStringLiteral("data"))).exists());
}

void TestStartup::startsAndEnds_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("usages");
    QTest::addColumn<QStringList>("logged");
    QTest::addColumn<int>("exitCode");

    // The %1 is filled with networkFile() only when the log is checked.
    const QString load = QStringLiteral("Load from %1");
    // With no file written, a question is shown; the SIGTERM cancels it and counts as declining
    // it, so the file is still absent afterwards.
    QTest::newRow("no file: question declined") << QStringList() << QByteArray() << "" << 0
                                                << QStringList{"Start using language en"} << 0;
    QTest::newRow("good file") << QStringList() << goodNetwork << "" << 0
                               << QStringList{"Start using language en", load} << 0;
    QTest::newRow("bad file") << QStringList() << QByteArray("{net") << "" << 0
                              << QStringList{"Start using language en", load} << 1;
    QTest::newRow("-l de") << QStringList{"-l", "de"} << goodNetwork << "" << 0
                           << QStringList{"Start using language de", load} << 0;
    QTest::newRow("-lde_DE") << QStringList{"-lde_DE"} << goodNetwork << "" << 0
                             << QStringList{"Start using language de_DE", load} << 0;
    // The last -l wins: "de" is replaced by "en".
    QTest::newRow("-l de -l en") << QStringList{"-l", "de", "-l", "en"} << goodNetwork << "" << 0
                                 << QStringList{"Start using language en", load} << 0;
    QTest::newRow("-l fr") << QStringList{"-l", "fr"} << goodNetwork << "" << 0
                           << QStringList{"Start using language fr",
                                          "Application translation file for language \"fr\" not found!", load}
                           << 0;
    // Each illegal option gets its own message on standard output, yet the usage text appears only
    // once and the editor still starts, loads and exits with 0.
    QTest::newRow("bad option") << QStringList{"-x", "-y"} << goodNetwork << "illegal option -- x\nillegal option -- y\n"
                                << 1 << QStringList{"Start using language en", load} << 0;
    QTest::newRow("-l without value") << QStringList{"-l"} << goodNetwork << "option requires an argument -- l\n" << 1
                                      << QStringList{"Start using language en", load} << 0;
    // Options stop at the first operand, so the "-l de" after "file" is ignored and the language
    // stays "en".
    QTest::newRow("operand ends the options") << QStringList{"file", "-l", "de"} << goodNetwork << "" << 0
                                              << QStringList{"Start using language en", load} << 0;
}

void TestStartup::startsAndEnds()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(QString, printed);
    QFETCH(int, usages);
    QFETCH(QStringList, logged);
    QFETCH(int, exitCode);

    // An empty column means no file. The bad file is "{net", which is not empty, so it is still
    // written.
    if (!file.isEmpty())
        writeFile(networkFile(), file);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Debug logging makes the "Start using language" and "Load from" lines appear on standard
    // error, which the wait and the checks below rely on.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("default.debug=true"));
    QProcess process;
    run(process, arguments, environment);
    // The editor listens for the end request once it reads the file or has made its folder.
    QByteArray log;
    const QString folder = QFileInfo(networkFile()).path();
    // Each read drains the buffer, so the chunks are appended to log. Checking only the newest
    // chunk would miss a line that arrived in an earlier poll.
    QTRY_VERIFY_WITH_TIMEOUT((log += process.readAllStandardError()).contains("Start using language")
                                 && (file.isEmpty() ? QDir(folder).exists() : log.contains("Load from")),
                             waitMs);
    process.terminate();
    QVERIFY(process.waitForFinished(waitMs));
    // Picks up whatever the editor wrote while ending after the last poll.
    log += process.readAllStandardError();

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()), printed);
    const QString errors = QString::fromLocal8Bit(log);
    // Counted, not only searched for: a row expecting 0 fails if even one usage text is printed.
    QCOMPARE(errors.count(usage()), usages);
    for (const QString& line : logged)
        QVERIFY2(errors.contains(line.contains("%1") ? line.arg(networkFile()) : line), qPrintable(errors));
    // Ending changes no file: a declined question leaves none, a read file stays as it was.
    QCOMPARE(QFile::exists(networkFile()), !file.isEmpty());
    // A byte-for-byte comparison, so even a rewrite with the same meaning counts as a change.
    if (!file.isEmpty()) {
        QFile read(networkFile());
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), file);
    }
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

// Runs whole start-up passes in this process, so it has its own main: every pass builds its
// own QApplication, which a test-wide one would forbid.
#include "driver.h"
#include "getopt.h"
#include "globals.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "startup.h"
#include "testpaths.h"
#include "windowtesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QSplashScreen>
#include <QtTest>

#include <csignal>

namespace {

// What one pass showed, seen through an event filter on its application.
struct PassRecord
{
    // Milliseconds on passClock when the pass showed its first splash; -1 means no splash was
    // shown.
    qint64 firstSplashShownAt = -1;
    // Milliseconds on passClock when the main window was last shown; -1 means it never was.
    qint64 windowShownAt = -1;
    // Set when any splash was still a visible top-level widget at the moment the window showed.
    bool splashVisibleWithWindow = false;
    // Set by collectReopenLine when the "ReOpen splash" debug line is logged during this pass.
    bool splashReopened = false;
    // Copied from the global lang at window show, so it is the language the pass actually chose.
    QString language;
    bool developerMenuVisible = false;
    // Titles of the boxes the pass's ModalAnswerer had seen by the time the window showed.
    QStringList boxTitles;
};

// One record per application built, appended by onApplicationBuilt; observers and the message
// handler always write to the last one.
QList<PassRecord> passes;
// The exit code for each pass by its index; value() gives 0 past the end, so {restartCode, 7} ends
// the first pass with restartCode, the second with 7 and any later pass with 0.
QList<int> exitCodes;
// Started in init, so every time is measured from the start of the test, not of the pass; only
// differences within one pass are compared.
QElapsedTimer passClock;
// When set, the first splash of each pass gets a left click posted to it.
bool clickSplashAway = false;
// A request to end the program from outside as the splash shows; it then ends the pass.
bool terminateAtSplash = false;

class PassObserver : public QObject
{
public:
    // Parented to the application, so each observer is destroyed with its pass's application.
    explicit PassObserver(QObject* application)
        : QObject(application)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application-wide filter sees every object's events; only Show events of splashes and
        // main windows are handled.
        if (event->type() == QEvent::Show) {
            if (auto* splash = qobject_cast<QSplashScreen*>(watched))
                splashShown(splash);
            else if (auto* window = qobject_cast<MainWindow*>(watched))
                windowShown(window);
        }
        // Returning false lets every event go on to its target unchanged.
        return false;
    }

private:
    // Relies on onApplicationBuilt having appended a record before installing the observer.
    PassRecord& pass() { return passes.last(); }

    void splashShown(QSplashScreen* splash)
    {
        // Only the first splash showing of a pass is recorded; later showings keep the first time.
        if (pass().firstSplashShownAt >= 0)
            return;
        pass().firstSplashShownAt = passClock.elapsed();
        if (clickSplashAway)
            QTimer::singleShot(0, splash, [splash] { QTest::mouseClick(splash, Qt::LeftButton); });
        if (terminateAtSplash)
            std::raise(SIGTERM);
    }

    void windowShown(MainWindow* window)
    {
        pass().windowShownAt = passClock.elapsed();
        // Every top-level widget is scanned, since the splash is not a child of the window.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QSplashScreen*>(widget) && widget->isVisible())
                pass().splashVisibleWithWindow = true;
        }
        pass().language = QString::fromStdString(lang);
        // The window must contain a QMenu named menuDeveloper.
        pass().developerMenuVisible = window->findChild<QMenu*>(QStringLiteral("menuDeveloper"))->menuAction()->isVisible();
        pass().boxTitles = answerer.titles();
        if (terminateAtSplash)
            return;
        // passes.size() - 1 is the index of this pass, counted from 0.
        const int code = exitCodes.value(passes.size() - 1, 0);
        // Runs once the event loop of the pass is up.
        QTimer::singleShot(0, [code] { QCoreApplication::exit(code); });
    }

    // Created with the observer, so it starts watching for boxes when the pass's application is
    // built.
    ModalAnswerer answerer;
};

void onApplicationBuilt()
{
    // The record is appended before the observer exists, so pass() never sees an empty list.
    passes.append(PassRecord());
    // Registered with qAddPreRoutine in initTestCase, so this runs as each pass constructs its
    // QCoreApplication.
    QCoreApplication::instance()->installEventFilter(new PassObserver(QCoreApplication::instance()));
}

void collectReopenLine(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // Messages logged before any pass has started are ignored.
    if (message == QLatin1String("ReOpen splash") && !passes.isEmpty())
        passes.last().splashReopened = true;
}

// Argument words the passes hand to their application; they live for the whole test.
class Arguments
{
public:
    explicit Arguments(const QStringList& words)
    {
        // Every string is stored before any pointer is taken, since push_back can reallocate and
        // move the strings, leaving earlier pointers dangling.
        for (const QString& word : words)
            storage.push_back(word.toStdString());
        for (std::string& word : storage)
            pointers.push_back(&word[0]);
        // argv ends with a null pointer, as C requires argv[argc] to be.
        pointers.push_back(nullptr);
        // The count excludes the terminating null pointer.
        count = int(storage.size());
    }

    int count;
    char** argv() { return pointers.data(); }

private:
    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

// Set from argv[0] in main; its base name names the data directory.
QString programPath;

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void restartCodeStartsNewPassKeepingOptions();
    void failedSettingsLoadIsFatalBoxAndPassGoesOn();
    void terminationBeforeEventLoopStartsNoDriver();

private:
    void writeSettings(const QByteArray& gen);

    // A temporary directory removed with the test object; the XDG variables point into it.
    QTemporaryDir home;
    QString dataDir;
};

void TestStartup::initTestCase()
{
    QVERIFY(home.isValid());
    // Set before any application exists, so Qt's standard paths resolve inside home.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    // The data directory is data/ followed by the program's base name, matching what XDG_DATA_HOME
    // gives.
    dataDir = home.filePath(QStringLiteral("data/") + QFileInfo(programPath).baseName());
    QVERIFY(QDir().mkpath(dataDir));
    // The translation files are loaded from the working directory.
    QVERIFY(QDir::setCurrent(TestPaths::runDir()));
    // Both hooks are installed once and serve every pass of every test.
    qAddPreRoutine(onApplicationBuilt);
    qInstallMessageHandler(collectReopenLine);
}

void TestStartup::init()
{
    passes.clear();
    exitCodes.clear();
    lang.clear();
    developerMode = false;
    // Resetting the option index and asking for a reset makes the next readOptions parse from the
    // first argument again.
    my_optind = 1;
    my_optreset = 1;
    clickSplashAway = false;
    terminateAtSplash = false;
    // Restarted for each test, so times from earlier tests do not mix in.
    passClock.start();
}

void TestStartup::writeSettings(const QByteArray& gen)
{
    // Four settings files are written and only gen.cnf differs between tests.
    writeFile(dataDir + QStringLiteral("/all.cnf"), R"({"timestamp": "1"})");
    writeFile(dataDir + QStringLiteral("/gen.cnf"), gen);
    writeFile(dataDir + QStringLiteral("/gui.cnf"), "{}");
    writeFile(dataDir + QStringLiteral("/ncb.cnf"), R"({"ncbs": []})");
}

void TestStartup::restartCodeStartsNewPassKeepingOptions()
{
    writeSettings(R"({"driver": "./VeltoMOC.exe", "language": "en", "picture": ""})");
    // The first pass asks for a restart and the second ends the run with 7.
    exitCodes = {Startup::restartCode, 7};
    clickSplashAway = true;
    // The options -l de and -d are read once, before any pass, and must still apply in the second
    // pass.
    Arguments arguments({programPath, "-l", "de", "-d"});

    QVERIFY(Startup::readOptions(arguments.count, arguments.argv()));
    // runPasses returns the exit code of the last pass, here 7.
    QCOMPARE(Startup::runPasses(arguments.count, arguments.argv()), 7);

    QCOMPARE(passes.size(), 2);
    for (const PassRecord& pass : passes) {
        QVERIFY(pass.firstSplashShownAt >= 0);
        // The window must follow the first splash by at least 4000 ms; on failure the actual
        // difference is printed.
        QVERIFY2(pass.windowShownAt - pass.firstSplashShownAt >= 4000,
                 qPrintable(QString::number(pass.windowShownAt - pass.firstSplashShownAt)));
        QVERIFY(!pass.splashVisibleWithWindow);
        QCOMPARE(pass.language, QStringLiteral("de"));
        QVERIFY(pass.developerMenuVisible);
        QCOMPARE(pass.boxTitles, QStringList());
    }
    // The splash clicked away in the first second came back at the next tick.
    QVERIFY(passes.at(0).splashReopened);
    QVERIFY(passes.at(1).splashReopened);
}

void TestStartup::failedSettingsLoadIsFatalBoxAndPassGoesOn()
{
    // A gen.cnf that is not valid JSON makes loading the settings fail.
    writeSettings("{ this is no json");
    Arguments arguments({programPath});

    QVERIFY(Startup::readOptions(arguments.count, arguments.argv()));
    // exitCodes is empty, so the only pass exits with 0.
    QCOMPARE(Startup::runPasses(arguments.count, arguments.argv()), 0);

    QCOMPARE(passes.size(), 1);
    QCOMPARE(passes.at(0).boxTitles, QStringList{"Fatal error"});
    QVERIFY(passes.at(0).windowShownAt >= 0);
    // With the settings unreadable and no -l option, the language falls back to "en".
    QCOMPARE(passes.at(0).language, QStringLiteral("en"));
    QVERIFY(!passes.at(0).developerMenuVisible);
    QVERIFY(!passes.at(0).splashReopened);
}

void TestStartup::terminationBeforeEventLoopStartsNoDriver()
{
    writeSettings(R"({"driver": "./VeltoMOC.exe", "language": "en", "picture": ""})");
    terminateAtSplash = true;
    Arguments arguments({programPath});
    // Read before the run so only links made during this test are counted.
    const unsigned linksBefore = Driver::linksMade();

    QVERIFY(Startup::readOptions(arguments.count, arguments.argv()));
    QCOMPARE(Startup::runPasses(arguments.count, arguments.argv()), 0);

    // The window came up and closed as after a close by the user, with no link made.
    QCOMPARE(passes.size(), 1);
    QVERIFY(passes.at(0).windowShownAt >= 0);
    QCOMPARE(Driver::linksMade(), linksBefore);
    // gui.cnf gains winGeometry, as it does when the window is closed normally.
    QVERIFY(readJson(dataDir + QStringLiteral("/gui.cnf")).contains(QStringLiteral("winGeometry")));
}

int main(int argc, char* argv[])
{
    // An own main instead of QTEST_MAIN, so no application object is built here; each pass builds
    // its own.
    programPath = QString::fromLocal8Bit(argv[0]);
    // The splash's log line is a debug message.
    qputenv("QT_LOGGING_RULES", "default.debug=true");
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"

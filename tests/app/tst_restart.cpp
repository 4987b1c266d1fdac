// Whole start-up passes in this process, with the real simulator as the driver: the actions
// that restart end one pass, and the start-up loop builds the next window in the same process.
// It has its own main, as every pass builds its own QApplication.
#include "about.h"
#include "driver.h"
#include "globals.h"
#include "linktesting.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "scene.h"
#include "startup.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGraphicsPixmapItem>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

const int waitMs = 30000;
// Ends a pass whose script failed or never got as far as ending it.
const int abandonedPassCode = 99;
// After this long PassObserver ends the pass with abandonedPassCode.
const int passTimeoutMs = 120000;

// What one pass showed when its window came up, and the boxes it answered.
struct PassRecord
{
    // The global lang at the moment the window is shown.
    QString language;
    QString settingsMenuTitle;
    bool developerMenuVisible = false;
    // The colour of the centre pixel of the picture, or an invalid QColor when no picture is
    // shown.
    QColor picture;
    // The boxes in the order they were answered, with titles and texts at matching indexes.
    QStringList boxTitles;
    QStringList boxTexts;
};

using PassScript = std::function<void(MainWindow&)>;

// Script i drives pass i; a record is appended each time an application is built.
QList<PassScript> scripts;
QList<PassRecord> passes;
// Runs on each box before it is answered.
std::function<void(QMessageBox*)> onBox;

// Samples the centre pixel of the Scene's picture; for a 200x100 image that is pixel (100, 50).
QColor pictureColor(MainWindow& window)
{
    const QPixmap shown = window.findChild<Scene*>()->picture->pixmap();
    return shown.isNull() ? QColor() : QColor(shown.toImage().pixel(shown.width() / 2, shown.height() / 2));
}

// Records the box in the current pass and runs onBox while the box is still open; it then clicks
// the escape button, or else the first button, and clicks nothing when the box has no buttons.
void answerBox(QMessageBox* box)
{
    passes.last().boxTitles << box->windowTitle();
    passes.last().boxTexts << box->text();
    if (onBox)
        onBox(box);
    QAbstractButton* button = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
    if (button != nullptr)
        button->click();
}

// Installed on each pass's application: records the window when it is shown, then runs the
// pass's script from the running event loop.
class PassObserver : public QObject
{
public:
    // Parented to the application, so the observer, its box answerer and its timeout end with that
    // pass.
    explicit PassObserver(QObject* application)
        : QObject(application)
        , boxes(QMessageBox::NoButton)
    {
        boxes.answerEach<QMessageBox>([](QMessageBox* box) {
            answerBox(box);
            return true;
        });
        QTimer::singleShot(passTimeoutMs, this, [] { QCoreApplication::exit(abandonedPassCode); });
    }

    // Installed on the application, so it sees the events of every object; it acts only on the
    // first Show of a MainWindow and returns false, so the show goes ahead.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<MainWindow*>(watched);
        if (window != nullptr && event->type() == QEvent::Show && !scriptStarted) {
            scriptStarted = true;
            record(*window);
            // Queued, so the script runs in the event loop after the show has finished.
            QTimer::singleShot(0, window, [window] { runScript(*window); });
        }
        return false;
    }

private:
    static void record(MainWindow& window)
    {
        PassRecord& pass = passes.last();
        pass.language = QString::fromStdString(lang);
        pass.settingsMenuTitle = child<QMenu>(window, "menuSettings")->title();
        pass.developerMenuVisible = child<QMenu>(window, "menuDeveloper")->menuAction()->isVisible();
        pass.picture = pictureColor(window);
    }

    // A script ends its pass by a restart or by closing the window.
    static void runScript(MainWindow& window)
    {
        const int index = passes.size() - 1;
        if (index < scripts.size())
            scripts.at(index)(window);
        // With no script for this pass, or after a failed check, the pass exits with 99; that is
        // not restartCode, so runPasses stops and returns 99, which fails QCOMPARE(runPasses(),
        // 0).
        if (index >= scripts.size() || QTest::currentTestFailed())
            QCoreApplication::exit(abandonedPassCode);
    }

    ModalAnswerer boxes;
    // A later Show of the same pass's window does not run the script a second time.
    bool scriptStarted = false;
};

// Registered with qAddPreRoutine, so it runs each time an application is built: once per pass.
void onApplicationBuilt()
{
    passes.append(PassRecord());
    QCoreApplication::instance()->installEventFilter(new PassObserver(QCoreApplication::instance()));
}

void waitUntilConnected(MainWindow& window, const QString& connectedTo)
{
    TIMED_VERIFY(statusText(window).startsWith(connectedTo), waitMs);
    // The toast of the connection has closed.
    TIMED_VERIFY(!requestPending, waitMs);
}

void trigger(MainWindow& window, const char* action)
{
    child<QAction>(window, action)->trigger();
}

void closeWindow(MainWindow& window)
{
    window.close();
    // Code 0 is not restartCode, so the loop in runPasses ends.
    QCoreApplication::exit(0);
}

// argv[0]; its base name is the name of the data folder under XDG_DATA_HOME.
QString programPath;

} // namespace

class TestRestart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chosenLanguageRestartsConnectedInIt();
    void newPictureShowsAtOnceAndAfterRestart();
    void tenPressesOnAboutLogoRestartInDeveloperMode();
    void terminationDuringRestartBoxEnds_data();
    void terminationDuringRestartBoxEnds();
    void terminationDuringDownloadFromHungDriverEndsAtOnce();

private:
    int runPasses();

    std::unique_ptr<QTemporaryDir> home;
    QString dataDir;
};

void TestRestart::initTestCase()
{
    // The driver and the translations are found in the run directory.
    QVERIFY(QDir::setCurrent(TestPaths::runDir()));
    // Registered once, and in effect for every application built afterwards.
    qAddPreRoutine(onApplicationBuilt);
}

void TestRestart::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("XDG_DATA_HOME", home->filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home->filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home->path().toUtf8());
    // The program keeps its settings in a folder named after its own base name, within the XDG
    // data folder.
    dataDir = home->filePath(QStringLiteral("data/") + QFileInfo(programPath).baseName());
    QVERIFY(QDir().mkpath(dataDir));
    writeFile(dataDir + QStringLiteral("/all.cnf"), R"({"timestamp": "1"})");
    writeFile(dataDir + QStringLiteral("/gen.cnf"), R"({"driver": "./VeltoMOC.exe", "language": "en", "picture": ""})");
    writeFile(dataDir + QStringLiteral("/gui.cnf"), "{}");
    writeFile(dataDir + QStringLiteral("/ncb.cnf"), R"({"ncbs": []})");
    // Passes change lang and developerMode in this process, so both are reset before each test.
    passes.clear();
    scripts.clear();
    onBox = nullptr;
    lang.clear();
    developerMode = false;
}

void TestRestart::cleanup()
{
    onBox = nullptr;
    home.reset();
}

// The passes as Startup::runPasses runs them, but from the run directory: runPasses would
// enter this test program's folder, which holds neither the driver nor the translations.
// tst_startup tests runPasses itself.
int TestRestart::runPasses()
{
    std::string argv0 = programPath.toStdString();
    // argv is null-terminated and points into argv0, which lives for all the passes.
    std::vector<char*> argv{&argv0[0], nullptr};
    int argc = 1;
    int code;
    do {
        // Each pass builds and ends its own application; restartCode asks for one more.
        code = Startup::runPass(argc, argv.data());
    } while (code == Startup::restartCode);
    return code;
}

void TestRestart::chosenLanguageRestartsConnectedInIt()
{
    QStringList traffic;
    scripts << [&traffic](MainWindow& window) {
        waitUntilConnected(window, QStringLiteral("Connected to "));
        if (QTest::currentTestFailed())
            return;
        Driver* link = window.link();
        QObject::connect(link, &Driver::monitor, link, [&traffic](const QString& line) { traffic << line; });
        ModalAnswerer chooser(QMessageBox::NoButton);
        // Chooses German in the language dialog; the Restart box that follows is answered by
        // PassObserver, which ends the pass.
        chooser.answerEach<QInputDialog>([](QInputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("German"));
            dialog->accept();
            return true;
        });
        trigger(window, "actionLanguage");
    };
    QString connectedText;
    scripts << [&connectedText](MainWindow& window) {
        waitUntilConnected(window, QStringLiteral("Verbunden mit "));
        if (QTest::currentTestFailed())
            return;
        connectedText = statusText(window);
        closeWindow(window);
    };

    QCOMPARE(runPasses(), 0);

    QCOMPARE(passes.size(), 2);
    QCOMPARE(passes.at(0).language, QStringLiteral("en"));
    QCOMPARE(passes.at(0).settingsMenuTitle, QStringLiteral("Se&ttings"));
    QVERIFY(passes.at(0).boxTitles.contains(QStringLiteral("Restart")));
    QVERIFY(passes.at(0).boxTexts.contains(QStringLiteral("The program restarts now to take the changes into affect")));
    QCOMPARE(passes.at(1).language, QStringLiteral("de"));
    QCOMPARE(passes.at(1).settingsMenuTitle, QStringLiteral("&Einstellungen"));
    QVERIFY2(connectedText.contains(QStringLiteral("VeltoMOC")), qPrintable(connectedText));
    QCOMPARE(readJson(dataDir + QStringLiteral("/gen.cnf")).value("language").toString(), QStringLiteral("de"));
    // The first pass's driver was asked to quit and ended by itself.
    const int quit = traffic.indexOf(QStringLiteral(R"(<<TX>>{"cmd":"quit"})"));
    QVERIFY2(quit >= 0, qPrintable(traffic.join(QLatin1Char('\n'))));
    // After the quit, the only traffic is the driver's own exit with code 0.
    QCOMPARE(traffic.mid(quit + 1), QStringList{"<<EVENT>>Driver exit: [Exit code 0/0]"});
}

void TestRestart::newPictureShowsAtOnceAndAfterRestart()
{
    const QString path = home->filePath(QStringLiteral("site.png"));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path));
    QColor shownBeforeRestart;
    scripts << [&](MainWindow& window) {
        // Samples the picture while the Restart box is still open, so the new picture must show
        // before any restart.
        onBox = [&](QMessageBox* box) {
            if (box->windowTitle() == QLatin1String("Restart"))
                shownBeforeRestart = pictureColor(window);
        };
        ModalAnswerer files(QMessageBox::NoButton);
        files.answerEach<QFileDialog>([&path](QFileDialog* dialog) {
            return acceptFile(dialog, path);
        });
        trigger(window, "actionPicture");
    };
    scripts << [](MainWindow& window) { closeWindow(window); };

    QCOMPARE(runPasses(), 0);

    QCOMPARE(passes.size(), 2);
    // The first pass starts without a picture, so its centre cannot be red.
    QVERIFY(passes.at(0).picture != QColor(Qt::red));
    QCOMPARE(shownBeforeRestart, QColor(Qt::red));
    QCOMPARE(passes.at(1).picture, QColor(Qt::red));
    QCOMPARE(readJson(dataDir + QStringLiteral("/gen.cnf")).value("picture").toString(), path);
}

void TestRestart::tenPressesOnAboutLogoRestartInDeveloperMode()
{
    bool openAfterNine = false;
    scripts << [&openAfterNine](MainWindow& window) {
        waitUntilConnected(window, QStringLiteral("Connected to "));
        if (QTest::currentTestFailed())
            return;
        ModalAnswerer logo(QMessageBox::NoButton);
        logo.answerEach<About>([&openAfterNine](About* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("label"));
            // At the last press, checks that the box is still open and developer mode is still
            // off, so nine presses are not enough.
            for (int press = 1; press <= About::pressesToDeveloperMode; ++press) {
                if (press == About::pressesToDeveloperMode)
                    openAfterNine = box->isVisible() && !developerMode;
                QTest::mouseClick(label, Qt::LeftButton);
            }
            return true;
        });
        trigger(window, "actionAboutVelto_ZEM");
    };
    scripts << [](MainWindow& window) { closeWindow(window); };

    QCOMPARE(runPasses(), 0);

    QCOMPARE(passes.size(), 2);
    QVERIFY(!passes.at(0).developerMenuVisible);
    QVERIFY(openAfterNine);
    QVERIFY(passes.at(0).boxTitles.contains(QStringLiteral("Restart")));
    QVERIFY(passes.at(1).developerMenuVisible);
}

void TestRestart::terminationDuringRestartBoxEnds_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("picture") << "actionPicture";
    QTest::newRow("language") << "actionLanguage";
}

void TestRestart::terminationDuringRestartBoxEnds()
{
    QFETCH(QString, action);
    const QString path = home->filePath(QStringLiteral("site.png"));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path));
    bool closedByTermination = false;
    scripts << [&](MainWindow& window) {
        onBox = [&](QMessageBox* box) {
            if (box->windowTitle() != QLatin1String("Restart"))
                return;
            // The test then requires the box to close and the window to be gone, and the process
            // to end with 0 after this single pass instead of restarting.
            std::raise(SIGTERM);
            TIMED_VERIFY(!box->isVisible(), waitMs);
            closedByTermination = !window.isVisible();
        };
        ModalAnswerer files(QMessageBox::NoButton);
        files.answerEach<QFileDialog>([&path](QFileDialog* dialog) { return acceptFile(dialog, path); });
        ModalAnswerer chooser(QMessageBox::NoButton);
        chooser.answerEach<QInputDialog>([](QInputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("German"));
            dialog->accept();
            return true;
        });
        trigger(window, action.toLatin1().constData());
    };

    QCOMPARE(runPasses(), 0);

    // A single pass: termination ended the program rather than letting the restart happen.
    QCOMPARE(passes.size(), 1);
    QVERIFY(passes.at(0).boxTitles.contains(QStringLiteral("Restart")));
    QVERIFY(closedByTermination);
}

// The driver never answers and ignores "quit": the program must not give it its grace.
void TestRestart::terminationDuringDownloadFromHungDriverEndsAtOnce()
{
    const QString script = home->filePath(QStringLiteral("hung.txt"));
    // The fake driver connects to one unit and then ignores "quit".
    writeFile(script, (FakeDriverScript::oneNcbConnection() << QStringLiteral("ignore-quit")).join('\n').toUtf8());
    qputenv("FAKEDRIVER_SCRIPT", script.toUtf8());
    // gen.cnf is rewritten so that the fake driver, not the simulator, is started.
    writeFile(dataDir + QStringLiteral("/gen.cnf"),
              QJsonDocument(QJsonObject{{"driver", TestPaths::fakeDriver()}, {"language", "en"}, {"picture", ""}}).toJson());
    QElapsedTimer sinceRaised;
    scripts << [&](MainWindow& window) {
        waitUntilConnected(window, QStringLiteral("Connected to fake 2.1"));
        if (QTest::currentTestFailed())
            return;
        LinkTesting::SentRequests sent(window.link());
        sent.onRequest = [&](const QJsonObject& request) {
            if (request.value("cmd") != QLatin1String("SceneryDownload"))
                return;
            // Timed from just before the signal, so elapsed covers the whole way to the end of the
            // program.
            sinceRaised.start();
            std::raise(SIGTERM);
        };
        QTest::mouseClick(child<QPushButton>(window, "downloadSceneryButton"), Qt::LeftButton);
    };

    QCOMPARE(runPasses(), 0);

    QVERIFY(sinceRaised.isValid());
    // Well under a second on a quiet machine; the bound leaves room for a loaded one and still
    // catches the driver's grace of 30 s.
    const qint64 endBoundMs = 3000;
    QVERIFY2(sinceRaised.elapsed() < endBoundMs, qPrintable(QString::number(sinceRaised.elapsed())));
    QCOMPARE(passes.size(), 1);
    // Even when terminated, the program stores its window geometry in gui.cnf.
    QVERIFY(readJson(dataDir + QStringLiteral("/gui.cnf")).contains(QStringLiteral("winGeometry")));
}

int main(int argc, char* argv[])
{
    // main builds no application of its own, because each pass builds one.
    programPath = QString::fromLocal8Bit(argv[0]);
    TestRestart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restart.moc"

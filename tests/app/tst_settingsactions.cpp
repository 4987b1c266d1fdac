// The Settings menu's appearance entries and the network configuration editor entry, on a
// real main window. What ends the run with a restart is tested in tst_restart.
#include "globals.h"
#include "modalanswerer.h"
#include "eventcounter.h"
#include "terminationsignal.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QInputDialog>
#include <QLineEdit>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

// This is the upper bound for waits on the simulator link and in the editor checks.
const int waitMs = 20000;

// These are the values answerChoice puts into the dialogs; the stored settings and the labels are
// compared against them.
const QFont chosenFont(QStringLiteral("Monospace"), 17);
const QColor chosenColor(QStringLiteral("#ff8000"));

// Accepts a font or colour dialog with the chosen value, or cancels it.
bool answerChoice(QDialog* dialog, bool accept)
{
    // Any dialog that is neither a font nor a colour dialog gets false and is left untouched.
    if (auto* fonts = qobject_cast<QFontDialog*>(dialog))
        fonts->setCurrentFont(chosenFont);
    else if (auto* colors = qobject_cast<QColorDialog*>(dialog))
        colors->setCurrentColor(chosenColor);
    else
        return false;
    if (accept)
        dialog->accept();
    else
        dialog->reject();
    return true;
}

// Collects every simple text item in the scene of the graphicsView; the label test expects two of
// them, one for each area written to the site.
QList<QGraphicsSimpleTextItem*> labelsOnMap(MainWindow& window)
{
    QList<QGraphicsSimpleTextItem*> labels;
    for (QGraphicsItem* item : child<QGraphicsView>(window, "graphicsView")->scene()->items()) {
        if (auto* label = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            labels << label;
    }
    return labels;
}

// Waits until the run's event loop would still run: a restart would already have told it to end.
bool eventLoopsStillRun()
{
    QEventLoop loop;
    // A zero-delay timer asks the nested loop to exit with 1; if the application has already been
    // told to exit, exec returns without that 1.
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 1;
}

// A run directory of the test's own whose "./radmap.exe" stands in for the network editor: it
// writes its arguments, one a line, and its process id, then stays until it is ended. Once the
// build has the real editor, the stand-in hands over to it with the same arguments.
class EditorRunDir
{
public:
    EditorRunDir()
    {
        // The script writes its files relative to the current directory, which init makes this run
        // directory; printf puts each argument on its own line, and exec keeps the pid written to
        // pid.txt as the pid of the process that stays.
        const QString real = TestPaths::runDir() + QStringLiteral("/radmap.exe");
        const QString script = QStringLiteral("#!/bin/sh\n"
                                              "printf '%s\\n' \"$@\" > arguments.txt\n"
                                              "echo $$ > pid.txt\n"
                                              "if [ -x '%1' ]; then exec '%1' \"$@\"; fi\n"
                                              "exec sleep 600 >/dev/null 2>&1\n")
                                   .arg(real);
        writeFile(editor(), script.toUtf8());
        // These are owner-only permissions; editorThatCannotStartLeavesWindowUsable takes the
        // execute bit away again.
        QFile::setPermissions(editor(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path() const { return dir.path(); }
    QString editor() const { return dir.filePath(QStringLiteral("radmap.exe")); }
    QString argumentsFile() const { return dir.filePath(QStringLiteral("arguments.txt")); }
    QString pidFile() const { return dir.filePath(QStringLiteral("pid.txt")); }

    QStringList arguments() const
    {
        QString text = QString::fromUtf8(fileBytes(argumentsFile()));
        // chop drops the final newline, so split yields no empty last entry; an argument with a
        // space, such as "en -x", stays on one line.
        text.chop(1);
        return text.split(QLatin1Char('\n'));
    }

private:
    QTemporaryDir dir;
};

// Ends the editor from another thread once it has started and the test has released it, as
// its user would: the GUI thread may be blocked while the main window waits for the editor.
// Without a release flag it ends the editor at once; with one it ends it after a minute at the
// latest, so that a main window that does not come back fails its test instead of hanging.
class EditorCloser
{
public:
    // thread is created in the initializer list but started only in the body, after editorPid and
    // sent, which are declared later, have their initial values.
    explicit EditorCloser(const QString& pidFile, const std::atomic<bool>* release = nullptr)
        : thread(QThread::create([this, pidFile, release] { closeWhenStarted(pidFile, release); }))
    {
        thread->start();
    }

    // Joining here means a test goes on only after the closer has sent its signal or given up.
    ~EditorCloser()
    {
        thread->wait();
    }

    pid_t pid() const { return editorPid; }
    bool closed() const { return sent; }

private:
    void closeWhenStarted(const QString& pidFile, const std::atomic<bool>* release)
    {
        // Polls pid.txt every 20 ms for up to 1500 tries, which is 30 s; toInt gives 0 for a
        // missing or partly written file, so polling goes on until a positive pid appears.
        for (int tries = 0; tries < 1500 && editorPid <= 0; ++tries) {
            QThread::msleep(20);
            editorPid = pid_t(fileBytes(pidFile).trimmed().toInt());
        }
        // If no pid arrives within the limit, nothing is sent and closed() stays false.
        if (editorPid <= 0)
            return;
        // With a release flag, this waits up to 3000 × 20 ms, that is 60 s; signal 0 only tests
        // whether the process exists, and if it has already gone the closer returns without
        // sending anything.
        for (int tries = 0; tries < 3000 && release != nullptr && !*release; ++tries) {
            if (::kill(editorPid, 0) != 0)
                return;
            QThread::msleep(20);
        }
        // sent is set just before SIGTERM goes out, so closed() is true from the moment the signal
        // is on its way.
        sent = true;
        ::kill(editorPid, SIGTERM);
    }

    std::unique_ptr<QThread> thread;
    // Both are atomic because the GUI thread reads them while the closer thread writes them.
    std::atomic<pid_t> editorPid{0};
    std::atomic<bool> sent{false};
};

} // namespace

// init moves into a fresh EditorRunDir before opening the window; cleanup returns to the start
// directory before that run directory is deleted.
class TestSettingsActions : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fontAndColorStoredOnlyWhenAccepted_data();
    void fontAndColorStoredOnlyWhenAccepted();
    void labelFontAndColorChangeEveryLabelAtOnce();
    void fontKeepsTheWeightTheDialogCouldNotShow_data();
    void fontKeepsTheWeightTheDialogCouldNotShow();
    void choicesThatChangeNothing_data();
    void choicesThatChangeNothing();
    void unreadablePictureIsNotStored();
    void failedSavesAreReported_data();
    void failedSavesAreReported();
    void restartWhoseShutdownFailsKeepsRunning();
    void restartRequestWithoutLinkIsDropped();
    void networkConfigurationRunsEditorAndWaits_data();
    void networkConfigurationRunsEditorAndWaits();
    void networkConfigurationWithoutEditor();
    void windowPaintsButTakesNoInputWhileEditorRuns();
    void endOfRunAsksEditorToEnd_data();
    void endOfRunAsksEditorToEnd();
    void editorThatCannotStartLeavesWindowUsable();

private:
    void loadSettings(const QString& driverPath = QString());

    QString startDir;
    std::unique_ptr<EditorRunDir> runDir;
};

void TestSettingsActions::initTestCase()
{
    startDir = QDir::currentPath();
}

void TestSettingsActions::init()
{
    // English is set before the window is built, because the texts compared below are the English
    // ones.
    lang = "en";
    developerMode = true;
    // The window looks for "./radmap.exe" when it is built.
    runDir = std::make_unique<EditorRunDir>();
    QVERIFY(QDir::setCurrent(runDir->path()));
    openWindow();
}

void TestSettingsActions::cleanup()
{
    closeWindow();
    // The run directory is removed only after the current directory has left it.
    QVERIFY(QDir::setCurrent(startDir));
    runDir.reset();
    developerMode = false;
}

void TestSettingsActions::loadSettings(const QString& driverPath)
{
    // Loads all settings, replaces the driver with driverPath, which is empty by default, then
    // hands the settings to the window and shows it.
    settings->load(Settings::settings_t::all);
    settings->driver = driverPath.toStdString();
    window->setSettings(qApp, settings.get());
    window->show();
}

void TestSettingsActions::fontAndColorStoredOnlyWhenAccepted_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accept");

    const QList<QPair<QString, QString>> entries = {{"actionHeadFont", "headfont"},
                                                    {"actionDataFont", "datafont"},
                                                    {"actionLabelFont", "labelfont"},
                                                    {"actionMonitorFont", "monitorfont"},
                                                    {"actionLabelColor", "labelcolor"}};
    // Five entries, each accepted and each cancelled, make ten rows.
    for (const auto& entry : entries) {
        QTest::newRow(qPrintable(entry.second + QStringLiteral(" accepted"))) << entry.first << entry.second << true;
        QTest::newRow(qPrintable(entry.second + QStringLiteral(" cancelled"))) << entry.first << entry.second << false;
    }
}

void TestSettingsActions::fontAndColorStoredOnlyWhenAccepted()
{
    QFETCH(QString, action);
    QFETCH(QString, key);
    QFETCH(bool, accept);

    loadSettings();
    const QString guiFile = dataDir + QStringLiteral("/gui.cnf");
    const QByteArray before = fileBytes(guiFile);
    QString offered;
    // Every trigger must open exactly one dialog; its title is kept so the colour row can check
    // it.
    ModalAnswerer answerer;
    answerer.answerEach<QDialog>([&](QDialog* dialog) {
        offered = dialog->windowTitle();
        return answerChoice(dialog, accept);
    });
    child<QAction>(*window, action.toLatin1().constData())->trigger();
    QCOMPARE(answerer.answered(), 1);

    // Cancelled: gui.cnf must be byte for byte what it was before.
    if (!accept) {
        QCOMPARE(fileBytes(guiFile), before);
        return;
    }
    const QString stored = readJson(guiFile).value(key).toString();
    if (key == QLatin1String("labelcolor")) {
        QCOMPARE(offered, QStringLiteral("Group label color"));
        QCOMPARE(stored, chosenColor.name());
    } else {
        // For fonts only the point size of the stored font is compared with the chosen one.
        QFont font;
        QVERIFY(font.fromString(stored));
        QCOMPARE(font.pointSize(), chosenFont.pointSize());
    }
}

void TestSettingsActions::labelFontAndColorChangeEveryLabelAtOnce()
{
    // Two areas in the site give two labels once the simulator link is established.
    writeSite({record(1, 1, {areaOf(1, 100), areaOf(2, 600)})});
    loadSettings(TestPaths::simulator());
    ModalAnswerer boxes;
    window->start();
    TIMED_VERIFY(boxes.titles().contains(QStringLiteral("Connection established")), waitMs);
    QCOMPARE(labelsOnMap(*window).size(), 2);

    boxes.answerEach<QDialog>([](QDialog* dialog) { return answerChoice(dialog, true); });
    child<QAction>(*window, "actionLabelFont")->trigger();
    child<QAction>(*window, "actionLabelColor")->trigger();
    QCOMPARE(boxes.answered(), 2);

    // Every label already carries the new font and colour, and the test has asked for nothing
    // else.
    for (QGraphicsSimpleTextItem* label : labelsOnMap(*window)) {
        QCOMPARE(label->font().pointSize(), chosenFont.pointSize());
        QCOMPARE(label->pen().color(), chosenColor);
    }
}

void TestSettingsActions::fontKeepsTheWeightTheDialogCouldNotShow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("family");
    // The size typed into the dialog; 0 accepts the font as offered.
    QTest::addColumn<int>("size");

    QTest::newRow("headfont") << "actionHeadFont" << "headfont" << "Sans Serif" << 0;
    QTest::newRow("datafont") << "actionDataFont" << "datafont" << "Sans Serif" << 0;
    QTest::newRow("labelfont") << "actionLabelFont" << "labelfont" << "Sans Serif" << 0;
    QTest::newRow("monitorfont") << "actionMonitorFont" << "monitorfont" << "Sans Serif" << 0;
    QTest::newRow("headfont, only the size") << "actionHeadFont" << "headfont" << "Sans Serif" << 14;
    QTest::newRow("labelfont, only the size") << "actionLabelFont" << "labelfont" << "Sans Serif" << 14;
    QTest::newRow("labelfont with a bold face, only the size") << "actionLabelFont" << "labelfont" << "DejaVu Sans" << 14;
}

// Older files name the alias "Sans Serif" for their bold fonts, which the dialog offers as normal.
void TestSettingsActions::fontKeepsTheWeightTheDialogCouldNotShow()
{
    QFETCH(QString, action);
    QFETCH(QString, key);
    QFETCH(QString, family);
    QFETCH(int, size);

    const QString guiFile = dataDir + QStringLiteral("/gui.cnf");
    // The stored entry is 9 points and bold, which are the values the final comparisons fall back
    // on.
    writeFile(guiFile, QJsonDocument(QJsonObject{{key, family + ",9,-1,5,75,0,0,0,0,0"}}).toJson());
    loadSettings();
    ModalAnswerer answerer;
    answerer.answerEach<QFontDialog>([size](QFontDialog* dialog) {
        // The size field is the one editable field with a validator.
        for (auto* field : dialog->findChildren<QLineEdit*>()) {
            if (size != 0 && field->validator() != nullptr)
                field->setText(QString::number(size));
        }
        dialog->accept();
        return true;
    });
    child<QAction>(*window, action.toLatin1().constData())->trigger();
    QCOMPARE(answerer.answered(), 1);

    QFont stored;
    QVERIFY(stored.fromString(readJson(guiFile).value(key).toString()));
    QCOMPARE(stored.family(), family);
    // Accepted as offered, the stored 9 points remain; a typed size of 14 replaces them, and in
    // every row the weight stays bold.
    QCOMPARE(stored.pointSize(), size != 0 ? size : 9);
    QCOMPARE(stored.weight(), int(QFont::Bold));
}

void TestSettingsActions::choicesThatChangeNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("language");

    // An empty language cancels the chooser.
    QTest::newRow("picture cancelled") << "actionPicture" << "";
    QTest::newRow("language cancelled") << "actionLanguage" << "";
    QTest::newRow("language already running") << "actionLanguage" << "English";
}

void TestSettingsActions::choicesThatChangeNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, language);

    loadSettings();
    const QByteArray gen = fileBytes(dataDir + QStringLiteral("/gen.cnf"));
    const QByteArray gui = fileBytes(dataDir + QStringLiteral("/gui.cnf"));
    ModalAnswerer boxes;
    boxes.answerEach<QDialog>([&](QDialog* dialog) {
        // Message boxes get false; titles() must stay empty, so none may appear at all.
        if (qobject_cast<QMessageBox*>(dialog) != nullptr)
            return false;
        auto* chooser = qobject_cast<QInputDialog*>(dialog);
        // A language name accepts the chooser; without one, and for the picture's file dialog, the
        // dialog is rejected.
        if (chooser != nullptr && !language.isEmpty()) {
            chooser->setTextValue(language);
            chooser->accept();
        } else {
            dialog->reject();
        }
        return true;
    });
    child<QAction>(*window, action.toLatin1().constData())->trigger();

    QCOMPARE(boxes.answered(), 1);
    QCOMPARE(boxes.titles(), QStringList());
    // lang stays "en", and both settings files stay byte for byte the same.
    QCOMPARE(QString::fromStdString(lang), QStringLiteral("en"));
    QCOMPARE(fileBytes(dataDir + QStringLiteral("/gen.cnf")), gen);
    QCOMPARE(fileBytes(dataDir + QStringLiteral("/gui.cnf")), gui);
}

void TestSettingsActions::unreadablePictureIsNotStored()
{
    // The file has a picture's name but text content, so loading it must fail.
    const QString picture = home->filePath(QStringLiteral("site.png"));
    writeFile(picture, "no picture");
    loadSettings();
    const QByteArray gen = fileBytes(dataDir + QStringLiteral("/gen.cnf"));
    ModalAnswerer boxes;
    boxes.answerEach<QFileDialog>([&picture](QFileDialog* dialog) {
        return acceptFile(dialog, picture);
    });
    child<QAction>(*window, "actionPicture")->trigger();

    QCOMPARE(boxes.answered(), 1);
    QCOMPARE(boxes.titles(), QStringList{"Warning"});
    QCOMPARE(fileBytes(dataDir + QStringLiteral("/gen.cnf")), gen);
    // The event loops still run, so the failed choice did not end the run.
    QVERIFY(eventLoopsStillRun());
}

void TestSettingsActions::failedSavesAreReported_data()
{
    QTest::addColumn<QString>("action");

    QTest::newRow("font") << "actionHeadFont";
    QTest::newRow("colour") << "actionLabelColor";
    QTest::newRow("picture") << "actionPicture";
    QTest::newRow("language") << "actionLanguage";
}

void TestSettingsActions::failedSavesAreReported()
{
    QFETCH(QString, action);

    // A real 40 × 20 image lets the picture row get as far as saving.
    const QString picture = home->filePath(QStringLiteral("site.png"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    loadSettings();
    // Pointing the data directory at a missing folder makes each save fail; it is changed after
    // loadSettings, so loading itself still works.
    settings->dir = home->filePath(QStringLiteral("missing")).toStdString();
    ModalAnswerer boxes;
    // Each kind of dialog gets a value that would be stored: German for the language, the image
    // for the picture, and otherwise the chosen font or colour.
    boxes.answerEach<QDialog>([&](QDialog* dialog) {
        if (qobject_cast<QMessageBox*>(dialog) != nullptr)
            return false;
        if (auto* chooser = qobject_cast<QInputDialog*>(dialog)) {
            chooser->setTextValue(QStringLiteral("German"));
            chooser->accept();
            return true;
        }
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            return acceptFile(files, picture);
        }
        return answerChoice(dialog, true);
    });
    child<QAction>(*window, action.toLatin1().constData())->trigger();

    QCOMPARE(boxes.answered(), 1);
    QCOMPARE(boxes.titles(), QStringList{"Error"});
    QVERIFY2(boxes.texts().first().startsWith(QStringLiteral("Unable to write file")), qPrintable(boxes.texts().first()));
    // A language that was not stored is not the running one either.
    QCOMPARE(QString::fromStdString(lang), QStringLiteral("en"));
    QVERIFY(eventLoopsStillRun());
}

void TestSettingsActions::restartWhoseShutdownFailsKeepsRunning()
{
    loadSettings(TestPaths::simulator());
    ModalAnswerer boxes;
    window->start();
    // Waits until no request is pending, so the restart begins on an idle link.
    TIMED_VERIFY(!requestPending, waitMs);
    boxes.clear();
    // This makes the save during the restart's shutdown fail.
    settings->dir = home->filePath(QStringLiteral("missing")).toStdString();

    window->on_restart();
    TIMED_COMPARE(boxes.count(), 2, waitMs);
    // The restart notice comes first and then the error; the link is gone, but the run keeps going
    // instead of ending.
    QCOMPARE(boxes.titles(), (QStringList{"Restart", "Error"}));
    QCOMPARE(boxes.texts().first(), QStringLiteral("The program restarts now to take the changes into affect"));
    QCOMPARE(window->link(), nullptr);
    QVERIFY(eventLoopsStillRun());
}

void TestSettingsActions::restartRequestWithoutLinkIsDropped()
{
    loadSettings();
    ModalAnswerer boxes;
    // With no link, the request is dropped once the window's timers are idle, without any box and
    // without ending the event loops.
    window->on_restart();
    // The queued request has been taken once the window's timers are idle again.
    const QList<QTimer*> timers{child<QTimer>(*window, "infoTimer"), child<QTimer>(*window, "liveTimer")};
    QTRY_VERIFY(std::none_of(timers.begin(), timers.end(), [](QTimer* timer) { return timer->isActive(); }));
    QCOMPARE(boxes.titles(), QStringList());
    QVERIFY(eventLoopsStillRun());
}

void TestSettingsActions::networkConfigurationRunsEditorAndWaits_data()
{
    QTest::addColumn<QString>("language");

    QTest::newRow("de") << "de";
    QTest::newRow("en") << "en";
    // This row checks that a language containing a space reaches the editor as a single argument.
    QTest::newRow("words stay one argument") << "en -x";
}

void TestSettingsActions::networkConfigurationRunsEditorAndWaits()
{
    QFETCH(QString, language);

    loadSettings();
    settings->language = language.toStdString();
    QAction* entry = child<QAction>(*window, "actionNetworkConfiguration");
    QVERIFY(entry->isVisible());
    // Without a release flag the closer ends the editor as soon as its pid is written, and trigger
    // returns only after that.
    EditorCloser closer(runDir->pidFile());
    entry->trigger();

    QVERIFY(closer.closed());
    // Ended before the entry returned: the main window waited for it.
    QCOMPARE(::kill(closer.pid(), 0), -1);
    QCOMPARE(runDir->arguments(), (QStringList{"-l", language}));
}

void TestSettingsActions::networkConfigurationWithoutEditor()
{
    loadSettings();
    // With the editor removed, the entry reports the error and starts nothing, so no arguments
    // file appears.
    QVERIFY(QFile::remove(runDir->editor()));
    ModalAnswerer boxes;
    child<QAction>(*window, "actionNetworkConfiguration")->trigger();
    QCOMPARE(boxes.titles(), QStringList{"Error"});
    QCOMPARE(boxes.texts(), QStringList{"File not found: \"./radmap.exe\""});
    QVERIFY(!QFile::exists(runDir->argumentsFile()));

    // A window built in this directory, which no longer holds the editor, hides the entry.
    MainWindow withoutEditor;
    QVERIFY(!child<QAction>(withoutEditor, "actionNetworkConfiguration")->isVisible());
}

void TestSettingsActions::windowPaintsButTakesNoInputWhileEditorRuns()
{
    loadSettings();
    auto* typed = new QLineEdit(window.get());
    typed->show();
    EventCounter paints(window.get(), QEvent::Paint);
    std::atomic<bool> checked{false};
    // The closer waits for checked, so the editor stays running until the checks inside the timer
    // are done.
    EditorCloser closer(runDir->pidFile(), &checked);
    bool editorRan = false;
    QString typedMeanwhile;
    bool paintedMeanwhile = false;
    // The timer fires while trigger is still waiting for the editor, so its checks see the window
    // in that state; editorRan confirms that the editor was alive at that moment.
    QTimer::singleShot(0, window.get(), [&] {
        editorRan = QTest::qWaitFor([&] { return closer.pid() > 0; }, waitMs) && ::kill(closer.pid(), 0) == 0;
        QTest::mouseClick(typed, Qt::LeftButton);
        QTest::keyClicks(typed, QStringLiteral("typed"));
        // The click and the keys sent while the editor runs must not reach the line edit.
        typedMeanwhile = typed->text();
        // The paint counter is reset and an update is requested, and a paint must arrive while the
        // editor still runs.
        paints.count = 0;
        window->update();
        paintedMeanwhile = QTest::qWaitFor([&] { return paints.count > 0; }, waitMs);
        // Releasing the closer lets it end the editor, after which trigger returns.
        checked = true;
    });
    child<QAction>(*window, "actionNetworkConfiguration")->trigger();

    QVERIFY(editorRan);
    QVERIFY(closer.closed());
    QCOMPARE(typedMeanwhile, QString());
    QVERIFY(paintedMeanwhile);
    // Input reaches the window again once the editor has ended.
    QTest::keyClicks(typed, QStringLiteral("typed"));
    QCOMPARE(typed->text(), QStringLiteral("typed"));
}

void TestSettingsActions::endOfRunAsksEditorToEnd_data()
{
    QTest::addColumn<bool>("endRequest");

    QTest::newRow("run ends") << false;
    // As in the program: the request closes the window, and the last window closed ends the run.
    QTest::newRow("end request (SIGTERM)") << true;
}

// A run that ends while the editor is open (an end request, a restart) asks the editor to end,
// which writes its changes, instead of leaving it behind or killing it.
void TestSettingsActions::endOfRunAsksEditorToEnd()
{
    QFETCH(bool, endRequest);

    loadSettings();
    const QString asked = runDir->path() + QStringLiteral("/asked to end");
    // This editor traps SIGTERM, ends its sleep and touches the "asked to end" file, so the file
    // exists only if the editor was asked to end.
    writeFile(runDir->editor(), QStringLiteral("#!/bin/sh\n"
                                               "trap 'kill $!; touch \"%1\"; exit 0' TERM\n"
                                               // The pid goes out only once $! names the sleep;
                                               // an orphaned sleep would also hold CTest's pipe.
                                               "sleep 600 >/dev/null 2>&1 &\n"
                                               "echo $$ > pid.txt\n"
                                               "wait $!\n")
                                    .arg(asked)
                                    .toUtf8());
    TerminationSignal termination;
    connect(&termination, &TerminationSignal::received, window.get(), &QWidget::close);
    // Ends an editor that was not asked, and a run that does not end, so that the test fails
    // instead of hanging.
    std::atomic<bool> never{false};
    // never stays false, so the fallback sends its signal only after its full wait, and closed()
    // tells whether it had to.
    EditorCloser fallback(runDir->pidFile(), &never);
    QTimer poll;
    // A two-minute limit ends the loop with 99, which fails the comparison with 0.
    QTimer::singleShot(120000, &poll, [] { QCoreApplication::exit(99); });
    // The entry is triggered from within exec, so the editor is started while the run's own loop
    // is running.
    QTimer::singleShot(0, child<QAction>(*window, "actionNetworkConfiguration"), &QAction::trigger);
    // Once the editor's pid is known, the run is ended either by SIGTERM, which closes the window,
    // or by exiting the loop with 0.
    connect(&poll, &QTimer::timeout, [&] {
        if (fallback.pid() <= 0)
            return;
        poll.stop();
        if (endRequest)
            std::raise(SIGTERM);
        else
            QCoreApplication::exit(0);
    });
    poll.start(20);
    QCOMPARE(QApplication::exec(), 0);

    // The fallback never fired, the editor left its file and is gone, and the window is hidden
    // only when the end request closed it.
    QVERIFY(!fallback.closed());
    QVERIFY(QFile::exists(asked));
    QCOMPARE(::kill(fallback.pid(), 0), -1);
    QCOMPARE(window->isVisible(), !endRequest);
}

// A failure to start the editor is ignored; the window takes input again at once.
void TestSettingsActions::editorThatCannotStartLeavesWindowUsable()
{
    loadSettings();
    // Without the execute bit the editor cannot be started.
    QVERIFY(QFile::setPermissions(runDir->editor(), QFile::ReadOwner | QFile::WriteOwner));
    auto* typed = new QLineEdit(window.get());
    typed->show();
    ModalAnswerer boxes;
    child<QAction>(*window, "actionNetworkConfiguration")->trigger();

    // No box reports the failure, and typing reaches the line edit right after the trigger.
    QCOMPARE(boxes.count(), 0);
    QTest::keyClicks(typed, QStringLiteral("typed"));
    QCOMPARE(typed->text(), QStringLiteral("typed"));
}

QTEST_MAIN(TestSettingsActions)
#include "tst_settingsactions.moc"

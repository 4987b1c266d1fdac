/*
 * Tests MainWindow under Qt Test, one fresh window per test or row, with each *_data slot
 * supplying the rows for the slot of the same name. initTestCase points the XDG data and config
 * roots into a temporary home and makes a temporary work folder the current directory, so the
 * window's stored files and lookups stay inside the run. init resets the two globals the window
 * reads, and cleanup deletes what a row may have left in the data folder or the work folder, so no
 * row sees another's state. Most tests hand a Settings object to setSettings and check what the
 * window takes from it; the layout test closes one window, reads the gui.cnf it wrote, then builds
 * a second window from that file.
 */
#include "elidedlabel.h"
#include "globals.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "settings.h"
#include "timedwait.h"
#include "specialpaths.h"
#include "testpaths.h"
#include "windowtesting.h"

#include <QAction>
#include <QBuffer>
#include <QFontDialog>
#include <QFontInfo>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolBox>
#include <QWindow>
#include <QtTest>

#include <optional>

namespace {

// Hidden menus stay among the bar's actions, so the isVisible filter is what tells the normal row
// from the developer row; titles keep their '&' mnemonic markers and bar order.
QStringList visibleMenuTitles(MainWindow& window)
{
    QStringList titles;
    for (QAction* action : window.menuBar()->actions()) {
        if (action->isVisible())
            titles << action->text();
    }
    return titles;
}

// Gives every widget of the window its geometry now rather than at the next event loop pass.
void settleLayout(MainWindow& window)
{
    // The outer layout goes first: it sizes the central widget, whose own layout can then share
    // out only that size among the splitter and the rest.
    window.layout()->activate();
    window.centralWidget()->layout()->activate();
}

// Closes the window the way the row names.
void closeBy(MainWindow& window, const QString& how)
{
    // Any other text, "window close" included, falls through to QWidget::close, so a misspelt row
    // still closes the window, only by that path.
    if (how == QLatin1String("exit action"))
        child<QAction>(window, "actionExit")->trigger();
    else if (how == QLatin1String("exit button"))
        QTest::mouseClick(child<QPushButton>(window, "exitButton"), Qt::LeftButton);
    else
        window.close();
}

// Pixels of the label's picture darker than its background: the text that can be seen.
int inkOf(QWidget* widget)
{
    // grab() paints the widget as it would appear on screen; a pixel whose lightness is below 128
    // of 255 counts as ink, so an empty label on a light background gives 0.
    const QImage picture = widget->grab().toImage();
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ink += QColor(picture.pixel(x, y)).lightness() < 128 ? 1 : 0;
    }
    return ink;
}

} // namespace

// QTest runs the private slots in declaration order, calling init before and cleanup after each
// row; the two temporary directories live for the whole run and are removed when the object is
// destroyed.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formAsBuilt();
    void formConnectsSlotsByName_data();
    void formConnectsSlotsByName();
    void developerMenuOnlyInDeveloperMode_data();
    void developerMenuOnlyInDeveloperMode();
    void networkConfigurationOnlyWithEditorProgram_data();
    void networkConfigurationOnlyWithEditorProgram();
    void settingsGiveTitleAndPicture();
    void sitePictureThatIsNoRegularFileIsRefusedAtOnce_data();
    void sitePictureThatIsNoRegularFileIsRefusedAtOnce();
    void unusableStoredLayoutLeavesFormLayout_data();
    void unusableStoredLayoutLeavesFormLayout();
    void closeStoresLayoutAndNextWindowRestoresIt_data();
    void closeStoresLayoutAndNextWindowRestoresIt();
    void closeThatCannotStoreTellsAndStillCloses();
    void statusTextIsShown_data();
    void statusTextIsShown();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void templateGivesTheMapHalfAndBoldFonts_data();
    void templateGivesTheMapHalfAndBoldFonts();

private:
    // Root for the XDG data and config folders set in initTestCase.
    QTemporaryDir home;
    // Becomes the current directory, so relative lookups by the window land here.
    QTemporaryDir work;
    // The writable app-local data folder under home; the close tests find gui.cnf here.
    QString dataDir;
    QString startDir;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(home.isValid());
    // Both are set before the writableLocation call below, which on XDG platforms derives its path
    // from them; the user's real data and config stay untouched.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // writableLocation only names the folder; mkpath creates it with every missing parent.
    QVERIFY(QDir().mkpath(dataDir));
    startDir = QDir::currentPath();
    // No "./radmap.exe" here unless a test puts one there.
    QVERIFY(QDir::setCurrent(work.path()));
}

void TestMainWindow::init()
{
    // Globals read by MainWindow: a developer row sets the first and a constructed window sets the
    // second, so both are cleared before each row to keep a value from carrying into the next
    // check.
    developerMode = false;
    requestPending = false;
}

void TestMainWindow::cleanup()
{
    // Each row decides for itself whether this file exists; removing a missing file just returns
    // false.
    QFile::remove(work.filePath(QStringLiteral("radmap.exe")));
    // Only plain files are removed, which empties the folder of gui.cnf and anything else a window
    // stored.
    for (const QString& name : QDir(dataDir).entryList(QDir::Files))
        QFile::remove(dataDir + QLatin1Char('/') + name);
}

void TestMainWindow::formAsBuilt()
{
    // No setSettings call, so every check below is the state left by the form and the constructor.
    MainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Velto ZEM"));
    QCOMPARE(window.size(), QSize(1214, 656));
    QVERIFY(!window.windowIcon().isNull());
    // init cleared the flag, so true here means this window's constructor set it.
    QVERIFY(requestPending);
    QCOMPARE(QString::fromStdString(since_label_template), QStringLiteral("Consumption since %1 [kWh]"));

    QCOMPARE(child<QLabel>(window, "versionLabel")->text(), QStringLiteral("VeltoZEM Solvane Version 3.0.5"));
    QCOMPARE(statusText(window), QStringLiteral("Not connected"));
    QCOMPARE(child<QLabel>(window, "infoLabel")->text(), QString());
    auto* connectButton = child<QPushButton>(window, "connectButton");
    QCOMPARE(connectButton->text(), QStringLiteral("..."));
    QCOMPARE(connectButton->styleSheet(), QStringLiteral("background-color:MediumSeaGreen"));
    QCOMPARE(child<QToolBar>(window, "mainToolBar")->actions().size(), 1);

    auto* toolBox = child<QToolBox>(window, "toolBox");
    QCOMPARE(toolBox->count(), 3);
    QCOMPARE(toolBox->itemText(0), QStringLiteral("Scenario"));
    QCOMPARE(toolBox->itemText(1), QStringLiteral("Power Consumption"));
    QCOMPARE(toolBox->itemText(2), QStringLiteral("Live Control"));
    QCOMPARE(toolBox->currentWidget(), child<QWidget>(window, "scenariosPage"));
    QVERIFY(!toolBox->currentWidget()->isEnabled());
    QVERIFY(!child<QPushButton>(window, "removeScenarioButton")->isEnabled());
    QVERIFY(child<QListView>(window, "scenariosList")->model() != nullptr);
    QVERIFY(child<QLineEdit>(window, "pc_B")->isReadOnly());
    QVERIFY(!child<QLineEdit>(window, "pc_A")->isReadOnly());

    auto* view = child<QGraphicsView>(window, "graphicsView");
    QCOMPARE(view->backgroundBrush(), QBrush(Qt::blue, Qt::SolidPattern));
    QCOMPARE(view->scene()->sceneRect().size().toSize(), QSize(4096, 2614));
    QCOMPARE(child<QPushButton>(window, "exitButton")->toolTip(), QStringLiteral("Beendet das Programm"));
}

void TestMainWindow::formConnectsSlotsByName_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("slot");
    // Each row is named after its slot, so a failure names the slot that is not wired.
    const auto add = [](const char* sender, const char* signal, const char* slot) {
        QTest::newRow(slot) << QString::fromLatin1(sender) << QByteArray(signal) << QByteArray(slot);
    };
    add("splitterBox", "splitterMoved(int,int)", "on_splitterBox_splitterMoved(int,int)");
    add("exitButton", "pressed()", "on_exitButton_pressed()");
    add("toolBox", "currentChanged(int)", "on_toolBox_currentChanged(int)");
    add("scenariosList", "pressed(QModelIndex)", "on_scenariosList_pressed(QModelIndex)");
    add("scenariosList", "doubleClicked(QModelIndex)", "on_scenariosList_doubleClicked(QModelIndex)");
    // The page buttons act on the press.
    add("addScenarioButton", "pressed()", "on_addScenarioButton_pressed()");
    add("removeScenarioButton", "pressed()", "on_removeScenarioButton_pressed()");
    add("downloadSceneryButton", "pressed()", "on_downloadSceneryButton_pressed()");
    add("uploadSceneryButton", "pressed()", "on_uploadSceneryButton_pressed()");
    add("deleteSceneryButton", "pressed()", "on_deleteSceneryButton_pressed()");
    add("importSceneryButton", "pressed()", "on_importSceneryButton_pressed()");
    add("exportSceneryButton", "pressed()", "on_exportSceneryButton_pressed()");
    add("setPowerButton", "pressed()", "on_setPowerButton_pressed()");
    add("pc_query_button", "clicked()", "on_pc_query_button_clicked()");
    add("pc_table_button", "pressed()", "on_pc_table_button_pressed()");
    add("liveSlider", "valueChanged(int)", "on_liveSlider_valueChanged(int)");
    add("liveSlider", "sliderReleased()", "on_liveSlider_sliderReleased()");
    add("liveIPCheckBox", "stateChanged(int)", "on_liveIPCheckBox_stateChanged(int)");
    add("liveIPCheckBox", "clicked(bool)", "on_liveIPCheckBox_clicked(bool)");
    add("liveIP3", "editingFinished()", "on_liveIP3_editingFinished()");
    add("liveIP4", "editingFinished()", "on_liveIP4_editingFinished()");
}

// The form's own objects reach their slots by name, each through the one signal that names it.
void TestMainWindow::formConnectsSlotsByName()
{
    QFETCH(QString, sender);
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, slot);

    MainWindow window;
    // findChild searches all descendants by objectName, so nested page widgets are found too.
    QObject* object = window.findChild<QObject*>(sender);
    QVERIFY2(object != nullptr, qPrintable(sender));
    const int signalIndex = object->metaObject()->indexOfSignal(signal);
    QVERIFY2(signalIndex >= 0, signal.constData());
    const int slotIndex = window.metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot));
    QVERIFY2(slotIndex >= 0, "the window has no such slot");
    // Only a connection that exists can be undone.
    QVERIFY2(QObject::disconnect(object, object->metaObject()->method(signalIndex), &window,
                                 window.metaObject()->method(slotIndex)),
             "the slot is not connected to the signal");
}

void TestMainWindow::developerMenuOnlyInDeveloperMode_data()
{
    QTest::addColumn<bool>("developer");
    QTest::addColumn<QStringList>("menus");

    // Both rows list the same menus in bar order; only the developer row adds "Developer".
    QTest::newRow("normal") << false << QStringList{"&Program", "&NCB", "Se&ttings", "About"};
    QTest::newRow("developer") << true << QStringList{"&Program", "&NCB", "Se&ttings", "Developer", "About"};
}

void TestMainWindow::developerMenuOnlyInDeveloperMode()
{
    QFETCH(bool, developer);
    QFETCH(QStringList, menus);

    developerMode = developer;
    MainWindow window;
    QCOMPARE(visibleMenuTitles(window), menus);
    auto* developerMenu = child<QMenu>(window, "menuDeveloper");
    QStringList entries;
    // The developer menu is built in both rows, only left out of the bar in the normal one;
    // separators have no text and are skipped.
    for (QAction* entry : developerMenu->actions()) {
        if (!entry->isSeparator())
            entries << entry->text();
    }
    QCOMPARE(entries, (QStringList{"&Monitor", "&Monitor Font", "Debug O&n", "Debug O&ff"}));
}

void TestMainWindow::networkConfigurationOnlyWithEditorProgram_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << false;
    QTest::newRow("present") << true;
}

void TestMainWindow::networkConfigurationOnlyWithEditorProgram()
{
    QFETCH(bool, present);

    // Written into the work folder before the window exists, since the window is expected to look
    // for it while it is constructed; cleanup deletes it again.
    if (present)
        writeFile(work.filePath(QStringLiteral("radmap.exe")), "#!/bin/sh\n");
    MainWindow window;
    QCOMPARE(child<QAction>(window, "actionNetworkConfiguration")->isVisible(), present);
}

void TestMainWindow::settingsGiveTitleAndPicture()
{
    QImage square(100, 100, QImage::Format_RGB32);
    square.fill(Qt::green);
    const QString picturePath = work.filePath(QStringLiteral("site.png"));
    QVERIFY(square.save(picturePath));

    Settings settings;
    settings.picture = picturePath.toStdString();
    MainWindow window;
    window.setSettings(qApp, &settings);
    // setSettings replaces the title the form gave the window.
    QCOMPARE(window.windowTitle(), QStringLiteral("VeltoZEM Solvane [3.0.5]"));
    // The square picture is fitted into the frame of the placeholder picture.
    QCOMPARE(child<QGraphicsView>(window, "graphicsView")->scene()->sceneRect().size().toSize(), QSize(2614, 2614));
    QVERIFY(child<QToolBar>(window, "mainToolBar")->isVisibleTo(&window));
}

void TestMainWindow::sitePictureThatIsNoRegularFileIsRefusedAtOnce_data()
{
    QTest::addColumn<SpecialPaths::Kind>("kind");
    QTest::addColumn<QString>("reason");
    // One row per case from SpecialPaths::cases(); an empty reason marks a case the window is
    // expected to load like a normal picture.
    for (const SpecialPaths::Case& path : SpecialPaths::cases())
        QTest::newRow(path.name) << path.kind << path.reason;
}

// Nothing may wait on the path or read without end; the box says what is wrong with it.
void TestMainWindow::sitePictureThatIsNoRegularFileIsRefusedAtOnce()
{
    QFETCH(SpecialPaths::Kind, kind);
    QFETCH(QString, reason);
    QImage square(100, 100, QImage::Format_RGB32);
    square.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    // Real PNG bytes go into the special path, so a refusal cannot come from content that is no
    // picture.
    QVERIFY(buffer.open(QIODevice::WriteOnly) && square.save(&buffer, "PNG"));
    const QTemporaryDir pictures;
    const QString path = pictures.filePath(QStringLiteral("site.png"));
    QVERIFY(SpecialPaths::make(path, kind, png));
    // Made before the window and setSettings, so it watches the whole load; fired() is checked
    // afterwards.
    const SpecialPaths::FifoWatchdog watchdog(path);
    const auto frameOf = [](MainWindow& window) {
        return child<QGraphicsView>(window, "graphicsView")->scene()->sceneRect().size().toSize();
    };
    MainWindow window;
    // A refused picture must leave this frame unchanged.
    const QSize placeholderFrame = frameOf(window);

    Settings settings;
    settings.picture = path.toStdString();
    // Created before setSettings, so a box raised while loading is answered instead of blocking
    // the test.
    ModalAnswerer answerer;
    {
        // The optional drops file access rights only for the Unreadable row, and the block ends
        // its lifetime before the checks below run.
        std::optional<SpecialPaths::UnprivilegedFileAccess> unprivileged;
        if (kind == SpecialPaths::Unreadable && !unprivileged.emplace().active())
            QSKIP("the file access rights of this thread cannot be dropped");
        window.setSettings(qApp, &settings);
    }

    QVERIFY2(!watchdog.fired(), "the picture was read from the FIFO");
    const QSize frame = frameOf(window);
    if (reason.isEmpty()) {
        QCOMPARE(answerer.texts(), QStringList());
        QCOMPARE(frame, QSize(2614, 2614));
    } else {
        // The box names the path and the row's reason in exactly this wording.
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Unable to read the site picture \"%1\": %2").arg(path, reason)});
        QCOMPARE(frame, placeholderFrame);
    }
}

void TestMainWindow::unusableStoredLayoutLeavesFormLayout_data()
{
    QTest::addColumn<QString>("stored");
    // Three unusable kinds: empty text, valid base64 that holds no saved state, and text that is
    // not base64 at all.
    QTest::newRow("empty") << "";
    QTest::newRow("not a state") << "bm90IGEgc3RhdGU=";
    QTest::newRow("not base64") << "%%%";
}

void TestMainWindow::unusableStoredLayoutLeavesFormLayout()
{
    QFETCH(QString, stored);

    Settings settings;
    // The same text goes into all three stored layout fields.
    settings.winGeometry = settings.winState = settings.splitterState = stored.toStdString();
    MainWindow window;
    // Taken before setSettings, to show afterwards that the splitter kept the form's state.
    const QByteArray formSplitter = child<QSplitter>(window, "splitterBox")->saveState();
    window.setSettings(qApp, &settings);
    QCOMPARE(window.size(), QSize(1214, 656));
    QCOMPARE(window.toolBarArea(child<QToolBar>(window, "mainToolBar")), Qt::TopToolBarArea);
    QCOMPARE(child<QSplitter>(window, "splitterBox")->saveState(), formSplitter);
}

void TestMainWindow::closeStoresLayoutAndNextWindowRestoresIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit action") << "exit action";
    QTest::newRow("exit button") << "exit button";
    QTest::newRow("window close") << "window close";
}

void TestMainWindow::closeStoresLayoutAndNextWindowRestoresIt()
{
    QFETCH(QString, how);

    // Declared outside the block so the sizes outlive the first window.
    QList<int> splitterSizes;
    {
        Settings settings;
        // The folder where closing writes gui.cnf.
        settings.dir = dataDir.toStdString();
        MainWindow window;
        window.setSettings(qApp, &settings);
        // The window is shown so the check after closing that it is hidden means something.
        window.show();
        window.resize(700, 450);
        QToolBar* toolBar = child<QToolBar>(window, "mainToolBar");
        // Moving the toolbar to the left area makes the stored state differ from the form's top
        // area.
        window.addToolBar(Qt::LeftToolBarArea, toolBar);
        settleLayout(window);
        auto* splitter = child<QSplitter>(window, "splitterBox");
        // The splitter may adjust requested sizes to its panes' minimums, so the sizes read back
        // after layout are what the second window must match.
        splitter->setSizes({splitter->width() - 200, 200});
        settleLayout(window);
        splitterSizes = splitter->sizes();
        closeBy(window, how);
        QVERIFY(!window.isVisible());
    }

    const QJsonObject gui = readJson(dataDir + QStringLiteral("/gui.cnf"));
    // Each key must be present and non-empty, and re-encoding its decoded bytes must give the same
    // text, so it is canonical base64.
    for (const char* key : {"winGeometry", "winState", "splitterState"}) {
        const QByteArray text = gui.value(QLatin1String(key)).toString().toLatin1();
        QVERIFY2(!text.isEmpty(), key);
        QCOMPARE(QByteArray::fromBase64(text).toBase64(), text);
    }

    Settings settings;
    // Loads the stored GUI settings from the data folder, as a later start of the program would.
    settings.load_direct(dataDir.toStdString(), Settings::settings_t::gui);
    MainWindow window;
    window.setSettings(qApp, &settings);
    window.show();
    settleLayout(window);
    QCOMPARE(window.size(), QSize(700, 450));
    QCOMPARE(window.toolBarArea(child<QToolBar>(window, "mainToolBar")), Qt::LeftToolBarArea);
    QCOMPARE(child<QSplitter>(window, "splitterBox")->sizes(), splitterSizes);
}

void TestMainWindow::closeThatCannotStoreTellsAndStillCloses()
{
    Settings settings;
    // The folder does not exist, so writing gui.cnf on close fails.
    settings.dir = work.filePath(QStringLiteral("missing/dir")).toStdString();
    MainWindow window;
    window.setSettings(qApp, &settings);
    window.show();
    ModalAnswerer answerer;
    window.close();
    QCOMPARE(answerer.titles(), QStringList{"Error"});
    // value(0) gives an empty string when no box appeared, so the failure message shows that
    // rather than reading past the list.
    QVERIFY2(answerer.texts().value(0).startsWith(QStringLiteral("Unable to write file")), qPrintable(answerer.texts().value(0)));
    QVERIFY(!window.isVisible());
}

void TestMainWindow::statusTextIsShown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");

    QTest::newRow("not connected") << "Not connected" << true;
    QTest::newRow("waiting") << "Waiting for connection" << true;
    QTest::newRow("connected") << "Connected to drv 2.1 [1.200,5.3]" << true;
    QStringList city;
    for (int unit = 0; unit < 3000; ++unit)
        city << QStringLiteral("%1.%2").arg(unit / 250 + 1).arg(unit % 250 + 1);
    QTest::newRow("a city's controllers") << "Connected to drv 2.1 [" + city.join(',') + "]" << false;
}

void TestMainWindow::statusTextIsShown()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);

    Settings settings;
    MainWindow window;
    window.setSettings(qApp, &settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Recorded after the show; setting a long status text must not grow the window.
    const QSize shownSize = window.size();
    auto* label = child<ElidedLabel>(window, "statusLabel");
    label->setText(text);
    const QFontMetrics metrics = label->fontMetrics();
    // The bar gives the label the width that the version text leaves.
    QTRY_VERIFY2(label->width() > window.width() / 2, qPrintable(QString::number(label->width())));
    QCOMPARE(window.size(), shownSize);
    // A long text must not raise the window's minimum width above its shown width.
    QVERIFY(window.minimumSizeHint().width() <= shownSize.width());
    const QString shown = label->shownText();
    // The shown text fits the label's contents rect, elided or not.
    QVERIFY2(metrics.horizontalAdvance(shown) <= label->contentsRect().width(), qPrintable(shown));
    if (whole) {
        QCOMPARE(shown, text);
    } else {
        QVERIFY2(shown.startsWith(QLatin1String("Connected to drv 2.1 [1.1,1.2,")), qPrintable(shown));
        // U+2026 is the ellipsis character that ends the elided text.
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    }
    // The label actually paints its text, not just holds it.
    QVERIFY(inkOf(label) > 0);
}

void TestMainWindow::windowFitsTheScreen_data()
{
    QTest::addColumn<QSize>("stored");
    // How far the stored window reaches past the lower right corner of the screen; none: it
    // starts at the upper left one.
    QTest::addColumn<QPoint>("pastCorner");

    // An invalid QSize means no stored geometry, so the window keeps the form's size.
    QTest::newRow("first window at the form's size") << QSize() << QPoint();
    QTest::newRow("stored on a larger screen") << QSize(3000, 2000) << QPoint();
    QTest::newRow("stored past the lower right corner") << QSize(600, 400) << QPoint(100, 100);
}

// Offscreen there are no frames; under a window manager the frame comes after the show, and
// the window must fit with it.
void TestMainWindow::windowFitsTheScreen()
{
    QFETCH(QSize, stored);
    QFETCH(QPoint, pastCorner);

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    Settings settings;
    if (stored.isValid()) {
        QMainWindow before;
        // bottomRight() lies one pixel inside, hence +(1,1): on a 1920x1080 screen at the origin
        // the corner is (2020,1180), and a 600x400 window starts at (1420,780), 100 px past each
        // edge.
        const QPoint corner = available.bottomRight() + QPoint(1, 1) + pastCorner;
        before.setGeometry(QRect(pastCorner.isNull() ? available.topLeft() : corner - QPoint(stored.width(), stored.height()), stored));
        // Stored as base64 text, the form gui.cnf holds.
        settings.winGeometry = before.saveGeometry().toBase64().toStdString();
    }
    MainWindow window;
    window.setSettings(qApp, &settings);
    window.show();
    // Long enough for a window manager on a loaded machine; each wait ends once it holds.
    const int settleMs = 20000;
    QVERIFY(QTest::qWaitForWindowExposed(&window, settleMs));
    // As the window system has it: the widget learns of a frame only when the window moves.
    QWindow* shown = window.windowHandle();
    // Only set when a window manager runs; offscreen there is no frame to wait for.
    if (qEnvironmentVariableIsSet("VELTO_WINDOW_MANAGER"))
        TIMED_VERIFY2(shown->frameGeometry() != shown->geometry(), "the window manager gave the window no frame", settleMs);
    // Builds the failure message from the frame at the time of the check and the available size.
    const auto placement = [&] {
        const QRect frame = shown->frameGeometry();
        return QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
            .arg(available.width()).arg(available.height());
    };
    // The whole frame, not only the client area, must lie within the available geometry.
    TIMED_VERIFY2(available.contains(shown->frameGeometry()), placement(), settleMs);
}

void TestMainWindow::templateGivesTheMapHalfAndBoldFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("streets") << "streets";
    QTest::newRow("halls") << "halls";
}

// The window of the first start: the template's layout and fonts, the form's size or the screen's.
void TestMainWindow::templateGivesTheMapHalfAndBoldFonts()
{
    QFETCH(QString, name);
    Settings settings;
    // The template folders sit under the run directory, one per row name.
    settings.load_direct((TestPaths::runDir() + QStringLiteral("/templates/") + name).toStdString(), Settings::settings_t::gui);
    // What the window saves goes to the test's folder, not into the build's templates.
    settings.dir = dataDir.toStdString();
    MainWindow window;
    window.setSettings(qApp, &settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    settleLayout(window);
    const int mapWidth = child<QGraphicsView>(window, "graphicsView")->width();
    const int splitterWidth = child<QSplitter>(window, "splitterBox")->width();
    // Integer form of 45% to 55%: with a 1000 px splitter the map must be 450 to 550 px wide.
    QVERIFY2(mapWidth * 100 >= splitterWidth * 45 && mapWidth * 100 <= splitterWidth * 55,
             qPrintable(QStringLiteral("the map is %1 of %2 px wide").arg(mapWidth).arg(splitterWidth)));

    // The dialog shows the bold fonts as bold, so that a new size keeps them so.
    QList<int> offeredWeights;
    ModalAnswerer answerer;
    // Each font dialog records the weight it offers and is rejected, so the settings' fonts stay
    // as the template gave them.
    answerer.answerEach<QFontDialog>([&offeredWeights](QFontDialog* dialog) {
        offeredWeights << dialog->currentFont().weight();
        dialog->reject();
        return true;
    });
    // Each action is expected to open one font dialog, giving one weight per action.
    child<QAction>(window, "actionLabelFont")->trigger();
    child<QAction>(window, "actionHeadFont")->trigger();
    QCOMPARE(offeredWeights, (QList<int>{QFont::Bold, QFont::Bold}));
    // The family is there, not a stand-in for it.
    QCOMPARE(QFontInfo(settings.labelFont).family(), settings.labelFont.family());
    QVERIFY(QFontInfo(settings.labelFont).bold());
}

// QTEST_MAIN supplies main with an application object; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

// The traffic monitor window as the main window opens, feeds and closes it, with the real
// simulator as the driver.
#include "globals.h"
#include "modalanswerer.h"
#include "monitor.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QFontDialog>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {

// Twenty seconds, the longest showsTrafficOfConnection waits for the box titled Connection
// established after starting the simulator.
const int waitMs = 20000;

// Only visible top-level monitors count, so a monitor hidden by closing drops out of the list even
// before its deferred deletion.
QList<Monitor*> openMonitors()
{
    QList<Monitor*> monitors;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* monitor = qobject_cast<Monitor*>(widget);
        if (monitor != nullptr && monitor->isVisible())
            monitors << monitor;
    }
    return monitors;
}

// Callers use the result without a null check, so every monitor these tests open must have a child
// named textBrowser.
QTextBrowser* logView(Monitor* monitor)
{
    return monitor->findChild<QTextBrowser*>(QStringLiteral("textBrowser"));
}

// One entry per shown line lets the checks match whole lines; an empty log still yields one empty
// entry.
QStringList logLines(Monitor* monitor)
{
    return logView(monitor)->toPlainText().split(QLatin1Char('\n'));
}

// Lines of frames that carry a time start with it.
int indexContaining(const QStringList& lines, const QString& part)
{
    // The first matching index is returned, or -1 when no line matches, which fails the ordering
    // check since the greeter must lie above index 1.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(part))
            return i;
    }
    return -1;
}

} // namespace

// Each test gets a fresh main window from WindowTest in init and loses it in cleanup; the helpers
// load settings and open the monitor through the Developer menu action.
class TestMonitorWindow : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTrafficOfConnection();
    void closedMonitorIsGoneAndReopensWhereItWas_data();
    void closedMonitorIsGoneAndReopensWhereItWas();
    void monitorFontChangesOpenLog();
    void windowCloseKeepsMonitorForNextDeveloperStart_data();
    void windowCloseKeepsMonitorForNextDeveloperStart();
    void windowCloseWhoseSaveFailsClosesMonitorToo();

private:
    void loadSettings(const QString& driverPath = QString());
    Monitor* openMonitor();
};

void TestMonitorWindow::initTestCase()
{
    // The window and the simulator are run from the test run directory, so relative paths they use
    // resolve there.
    QVERIFY(QDir::setCurrent(TestPaths::runDir()));
}

void TestMonitorWindow::init()
{
    // The Developer menu with the monitor entries exists in developer mode only.
    developerMode = true;
    openWindow();
}

void TestMonitorWindow::cleanup()
{
    closeWindow();
    // Reset only after the window is gone, so the next test starts in ordinary mode unless its own
    // init sets developer mode again.
    developerMode = false;
    // Closed monitors go at the next deferred deletion.
    QTRY_VERIFY(openMonitors().isEmpty());
}

void TestMonitorWindow::loadSettings(const QString& driverPath)
{
    // Settings are loaded before the driver path is set, so the load cannot overwrite it; an empty
    // path leaves no driver, which suits the tests that never start a link.
    settings->load(Settings::settings_t::all);
    settings->driver = driverPath.toStdString();
    window->setSettings(qApp, settings.get());
    window->show();
}

Monitor* TestMonitorWindow::openMonitor()
{
    // Triggering the action again while a monitor shows does not add one; the helper gives null
    // unless exactly one visible monitor exists afterwards.
    child<QAction>(*window, "actionMonitor")->trigger();
    const QList<Monitor*> monitors = openMonitors();
    return monitors.size() == 1 ? monitors.first() : nullptr;
}

void TestMonitorWindow::showsTrafficOfConnection()
{
    loadSettings(TestPaths::simulator());
    // The monitor opens before start, so its log holds the link from the first event on.
    Monitor* monitor = openMonitor();
    QVERIFY(monitor != nullptr);
    ModalAnswerer boxes;
    window->start();
    TIMED_VERIFY(boxes.titles().contains(QStringLiteral("Connection established")), waitMs);
    window->stop();

    // The last lines of the link are shown once the event loop runs.
    QTRY_VERIFY(logLines(monitor).contains(QStringLiteral("<<EVENT>>Driver exit: [Exit code 0/0]")));
    // The lines must run: connect, driver started, the greeter info, the quit request that stop
    // sends, then the driver's exit; on failure the whole log is printed.
    const QStringList lines = logLines(monitor);
    QCOMPARE(lines.first(), QStringLiteral("EV: Connect"));
    QCOMPARE(lines.at(1), QStringLiteral("<<EVENT>>Driver started"));
    const int greeter = indexContaining(lines, QStringLiteral("<<INFO>>: "));
    const int quit = lines.indexOf(QStringLiteral(R"(<<TX>>{"cmd":"quit"})"));
    const int exit = lines.indexOf(QStringLiteral("<<EVENT>>Driver exit: [Exit code 0/0]"));
    QVERIFY2(greeter > 1 && quit > greeter && exit > quit, qPrintable(lines.join(QLatin1Char('\n'))));
}

void TestMonitorWindow::closedMonitorIsGoneAndReopensWhereItWas_data()
{
    // Three ways to close: the monitor's own close button, Escape pressed in it, and a direct
    // close() call.
    QTest::addColumn<QString>("way");

    QTest::newRow("close button") << "close button";
    QTest::newRow("escape") << "escape";
    QTest::newRow("window close") << "window close";
}

void TestMonitorWindow::closedMonitorIsGoneAndReopensWhereItWas()
{
    QFETCH(QString, way);

    loadSettings();
    // The guarded pointer turns null once the monitor is deleted, which is how the test sees the
    // closed monitor is gone.
    QPointer<Monitor> first = openMonitor();
    QVERIFY(first);
    QVERIFY(settings->monitorOpen);
    QCOMPARE(openMonitor(), first.data());
    first->setGeometry(QRect(40, 50, 640, 320));
    // The geometry is read back rather than taken from the set rectangle, so the reopened monitor
    // is compared with where the first one actually lay.
    const QRect placed = first->geometry();

    if (way == QLatin1String("close button"))
        first->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    else if (way == QLatin1String("escape"))
        QTest::keyClick(first.data(), Qt::Key_Escape);
    else
        first->close();

    // Each way of closing clears monitorOpen and stores a geometry; the next monitor is placed by
    // that stored geometry.
    QVERIFY(!settings->monitorOpen);
    QVERIFY(!settings->monGeometry.empty());
    QTRY_VERIFY(first.isNull());

    Monitor* second = openMonitor();
    QVERIFY(second != nullptr);
    QCOMPARE(second->geometry(), placed);
    QVERIFY(settings->monitorOpen);
    second->close();
}

void TestMonitorWindow::monitorFontChangesOpenLog()
{
    loadSettings();
    Monitor* monitor = openMonitor();
    QVERIFY(monitor != nullptr);
    const QFont chosen(QStringLiteral("Monospace"), 19);
    // NoButton since no message box is expected; answerEach handles every font dialog by choosing
    // the font and accepting, and answered() shows that exactly one came up.
    ModalAnswerer answerer(QMessageBox::NoButton);
    answerer.answerEach<QFontDialog>([&](QFontDialog* dialog) {
        dialog->setCurrentFont(chosen);
        dialog->accept();
        return true;
    });
    child<QAction>(*window, "actionMonitorFont")->trigger();

    QCOMPARE(answerer.answered(), 1);
    QCOMPARE(logView(monitor)->font().pointSize(), 19);
    QFont stored;
    // The font is stored as text under monitorfont in gui.cnf; fromString must parse it back to
    // the same point size 19.
    QVERIFY(stored.fromString(readJson(dataDir + QStringLiteral("/gui.cnf")).value("monitorfont").toString()));
    QCOMPARE(stored.pointSize(), 19);
    monitor->close();
}

void TestMonitorWindow::windowCloseKeepsMonitorForNextDeveloperStart_data()
{
    QTest::addColumn<bool>("developerNextTime");

    QTest::newRow("developer mode") << true;
    QTest::newRow("ordinary start") << false;
}

void TestMonitorWindow::windowCloseKeepsMonitorForNextDeveloperStart()
{
    QFETCH(bool, developerNextTime);

    loadSettings();
    QPointer<Monitor> monitor = openMonitor();
    QVERIFY(monitor);
    // Closing the window with the monitor open writes monitorOpen true to gui.cnf, and the monitor
    // goes with the window.
    window->close();
    QVERIFY(readJson(dataDir + QStringLiteral("/gui.cnf")).value("monitorOpen").toBool());
    QTRY_VERIFY(monitor.isNull());

    developerMode = developerNextTime;
    Settings nextSettings;
    nextSettings.load(Settings::settings_t::all);
    // A second window built from freshly loaded settings reopens the monitor only when developer
    // mode is on at its start.
    MainWindow next;
    next.setSettings(qApp, &nextSettings);
    QCOMPARE(openMonitors().size(), developerNextTime ? 1 : 0);
    next.close();
}

void TestMonitorWindow::windowCloseWhoseSaveFailsClosesMonitorToo()
{
    loadSettings();
    QPointer<Monitor> monitor = openMonitor();
    QVERIFY(monitor);
    // A settings directory that does not exist makes the save on close fail, which shows the box
    // titled Error.
    settings->dir = home->filePath(QStringLiteral("missing")).toStdString();
    ModalAnswerer boxes;
    window->close();
    QCOMPARE(boxes.titles(), QStringList{"Error"});
    // Left open, it would keep the program running without its main window.
    QTRY_VERIFY(monitor.isNull());
}

QTEST_MAIN(TestMonitorWindow)
#include "tst_monitorwindow.moc"

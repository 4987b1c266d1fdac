// The main window connected to driver processes that the tests start: our simulator and the
// scripted fake driver, and what the window shows of them.
#pragma once

#include "deferreddeletion.h"
#include "driver.h"
#include "driverid.h"
#include "fakedriverscript.h"
#include "folderfiles.h"
#include "group.h"
#include "scene.h"
#include "globals.h"
#include "io_dialog.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "modaldeadline.h"
#include "settings.h"
#include "terminationsignal.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QAction>
#include <QGraphicsPolygonItem>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QWidgetAction>
#include <QWizard>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <set>

// Milliseconds that each TIMED_VERIFY in these tests waits before the test fails.
const int waitMs = 20000;

// Style sheets compared with the connect button's own, one for each state of the link.
const QString stoppedStyle = QStringLiteral("background-color:MediumSeaGreen");
const QString waitingStyle = QStringLiteral("background-color:yellow");
const QString connectedStyle = QStringLiteral("background-color:Tomato");

// A script line built by FakeDriverScript::frameLine from an object with Driver_ID as text under
// "id" and the given object under "info".
inline QString infoLine(const QJsonObject& info)
{
    return FakeDriverScript::frameLine({{"id", Driver_ID.toString()}, {"info", info}});
}

inline QString connectStyle(MainWindow& window)
{
    return child<QPushButton>(window, "connectButton")->styleSheet();
}

inline QAction* connectEntry(MainWindow& window)
{
    return child<QAction>(window, "actionConnectDriver");
}

inline QStringList buttonStyles(MainWindow& window)
{
    QStringList styles;
    for (QPushButton* button : unitButtons(window))
        styles << button->styleSheet();
    return styles;
}

// The window with no link: the connect entry is enabled again and the cursor is an arrow. The
// global state is emptied too: no NCB units, currentNCB back on NCB::Null, no unit buttons, no
// areas on the map and a blank first group field.
inline void verifyStopped(MainWindow& window)
{
    QCOMPARE(window.link(), nullptr);
    QCOMPARE(statusText(window), QStringLiteral("Not connected"));
    QCOMPARE(connectStyle(window), stoppedStyle);
    QVERIFY(connectEntry(window)->isEnabled());
    QCOMPARE(connectEntry(window)->text(), QStringLiteral("Connect Driver"));
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(unitButtons(window).isEmpty());
    QVERIFY(ncbs.units.empty());
    QCOMPARE(currentNCB, &NCB::Null);
    QVERIFY(areasOnMap(window).empty());
    QCOMPARE(child<QLineEdit>(window, "groupField_1")->text(), QString());
}

// The window between start() and connection: a link exists, the connect entry is disabled, the
// cursor waits and requestPending is set.
inline void verifyWaiting(MainWindow& window)
{
    QVERIFY(window.link() != nullptr);
    QCOMPARE(statusText(window), QStringLiteral("Waiting for connection"));
    QCOMPARE(connectStyle(window), waitingStyle);
    QVERIFY(!connectEntry(window)->isEnabled());
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    QVERIFY(requestPending);
}

// Casts the view's scene without a check, so the window's graphicsView must hold a Scene.
inline Scene& sceneOf(MainWindow& window)
{
    return *static_cast<Scene*>(child<QGraphicsView>(window, "graphicsView")->scene());
}

// The titles and texts seen, without the toast of the connection: a notice that arrives while
// the toast is open is shown on top of it.
inline QStringList withoutConnectedToast(const QStringList& seen)
{
    // removeAll drops every copy of each entry, so ["Connection established", "Lost", "Connected
    // to fake 2.1 [5.3]"] becomes ["Lost"].
    QStringList rest = seen;
    rest.removeAll(QStringLiteral("Connection established"));
    rest.removeAll(QStringLiteral("Connected to fake 2.1 [5.3]"));
    return rest;
}

class ConnectionTest : public WindowTest
{
protected:
    QString writeScript(const QStringList& lines)
    {
        // The counter makes each call's file new (script1.txt, script2.txt and so on) in the
        // test's home folder. Lines are joined by newlines, with none after the last.
        const QString path = home->filePath(QStringLiteral("script%1.txt").arg(++scripts));
        writeFile(path, lines.join(QLatin1Char('\n')).toUtf8());
        return path;
    }

    // Settings read from the prepared files, with the given driver program.
    void loadSettings(const QString& driverPath)
    {
        settings->load(Settings::settings_t::all);
        // The driver is set after load() so that the test's program replaces whatever driver the
        // prepared files name.
        settings->driver = driverPath.toStdString();
        window->setSettings(qApp, settings.get());
        window->show();
    }

    void connectByScript(const QStringList& lines, ModalAnswerer& answerer)
    {
        // The script's path goes through the environment, which must be set before start()
        // launches the fake driver, since the child reads it from there.
        qputenv("FAKEDRIVER_SCRIPT", writeScript(lines).toUtf8());
        loadSettings(TestPaths::fakeDriver());
        window->start();
        // The answerer must see the connection toast within waitMs, or the test fails.
        TIMED_VERIFY(answerer.titles().contains(QStringLiteral("Connection established")), waitMs);
        // Requests are free once the toast has closed.
        TIMED_VERIFY(!requestPending, waitMs);
    }

private:
    int scripts = 0;
};

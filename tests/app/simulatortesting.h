// A main window connected to our simulating driver over the built-in site: the direct
// controller 1.1 on "auto" (channel 0) and the radio controllers 2.2, 2.3 and 2.4 on "COM2";
// or to the fake driver for answers the simulator never gives.
#pragma once

#include "globals.h"
#include "linktesting.h"
#include "modalanswerer.h"
#include "scene.h"
#include "simulatorstate.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QDir>
#include <QGraphicsView>
#include <QToolBox>

#include <memory>

class SimulatorWindowTest : public WindowTest
{
protected:
    static constexpr int waitMs = 20000;

    void openSimulatorWindow()
    {
        // The Driver menu and the simulator name their files relative to the run directory.
        QVERIFY(QDir::setCurrent(TestPaths::runDir()));
        openWindow();
        answerer = std::make_unique<ModalAnswerer>(QMessageBox::Yes);
        writeSite({record(1, 1, {areaOf(1, 100), areaOf(16, 600)}), record(2, 2, {areaOf(3, 1200)})});
    }

    void closeSimulatorWindow()
    {
        sent.reset();
        closeWindow();
        answerer.reset();
    }

    QString stateFilePath() const
    {
        return home->filePath(QStringLiteral("data/veltoncb/veltomoc-state.json"));
    }

    // What the simulator keeps for the controllers, by address ("1.1"), before it starts.
    void writeSimulatorState(const QJsonObject& ncbs)
    {
        QVERIFY(QDir().mkpath(home->filePath(QStringLiteral("data/veltoncb"))));
        writeFile(stateFilePath(), QJsonDocument(QJsonObject{{"ncbs", ncbs}}).toJson());
    }

    // What the simulator kept for one controller.
    QJsonObject simulatorState(const QString& address) const
    {
        return storedSimulatorNcbs(home->filePath(QStringLiteral("data/veltoncb"))).value(address).toObject();
    }

    void connectSimulator()
    {
        // The simulator lists the built-in site's ports in the locale's collation: in this one
        // "auto" is channel 0, whatever the locale the test runs in.
        qputenv("LC_ALL", "en_US.UTF-8");
        connectDriver(TestPaths::simulator());
    }

    // The fake driver with the one controller 5.3 on channel 0, then the script's lines.
    void connectFakeDriver(const QStringList& lines)
    {
        connectFakeScript(FakeDriverScript::oneNcbConnection() + lines);
    }

    // The fake driver running the whole script, its connection included.
    void connectFakeScript(const QStringList& script)
    {
        const QString path = home->filePath(QStringLiteral("script.txt"));
        writeFile(path, script.join(QLatin1Char('\n')).toUtf8());
        qputenv("FAKEDRIVER_SCRIPT", path.toUtf8());
        connectDriver(TestPaths::fakeDriver());
    }

    void connectDriver(const QString& program)
    {
        settings->load(Settings::settings_t::all);
        settings->driver = program.toStdString();
        window->setSettings(qApp, settings.get());
        window->show();
        reconnect();
    }

    // Starts the link again and waits until requests may go out.
    void reconnect()
    {
        answerer->clear();
        window->start();
        TIMED_VERIFY(answerer->titles().contains(QStringLiteral("Connection established")), waitMs);
        TIMED_VERIFY(!requestPending, waitMs);
        answerer->clear();
        sent = std::make_unique<LinkTesting::SentRequests>(window->link());
    }

    Scene* scene() { return static_cast<Scene*>(child<QGraphicsView>(*window, "graphicsView")->scene()); }

    void showPage(const char* pageName)
    {
        auto* toolBox = child<QToolBox>(*window, "toolBox");
        toolBox->setCurrentWidget(child<QWidget>(*window, pageName));
    }

    // Triggers a menu action whose slot may open modal dialogs.
    void trigger(const char* actionName) { child<QAction>(*window, actionName)->trigger(); }

    std::unique_ptr<ModalAnswerer> answerer;
    std::unique_ptr<LinkTesting::SentRequests> sent;
};

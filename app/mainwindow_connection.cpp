// The main window's side of the driver link: starting and stopping it, the connect button and the
// choice of driver.
#include "mainwindow.h"

#include "driver.h"
#include "globals.h"
#include "group.h"
#include "livepage.h"
#include "monitor.h"
#include "noticedrain.h"
#include "reportedaction.h"
#include "scene.h"
#include "settings.h"
#include "unittoolbar.h"
#include "ui_mainwindow.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidgetAction>

namespace {

const char liveDriver[] = "./VeltoNCB.exe";
const char simulationDriver[] = "./VeltoMOC.exe";

const QString linkStoppedStyle = QStringLiteral("background-color:MediumSeaGreen");
const QString linkWaitingStyle = QStringLiteral("background-color:yellow");

} // namespace

void MainWindow::buildConnectButton()
{
    connectButton = new QPushButton(QStringLiteral("..."), this);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    connectButton->setStyleSheet(linkStoppedStyle);
    connectAction = new QWidgetAction(ui->mainToolBar);
    connectAction->setDefaultWidget(connectButton);
    ui->mainToolBar->addAction(connectAction);
}

void MainWindow::start()
{
    stop();
    // The old link's end ran the event loop; a program asked to end meanwhile starts no link.
    if (endRequested)
        return;
    // After a failed load the driver text is the built-in default, never a program to run.
    if (settings == nullptr || !settings->hasDriver()) {
        QMessageBox::critical(this, tr("Error"), tr("No driver configured"), QMessageBox::Ok);
        setCursor(Qt::ArrowCursor);
        return;
    }
    // A failed start leaves the queue running: the link's own notice tells why it failed.
    bool attached = false;
    runReported(this, [&] { attached = attachLink(); }, QString(), tr("Unable to etablish connection with NCB"));
    if (!attached)
        dropFailedLink();
}

// The link's own signals and the two points of its end at which the window lets go.
void MainWindow::connectLink()
{
    connect(&driverLink, &DriverLink::info, this, &MainWindow::on_info);
    connect(&driverLink, &DriverLink::error, this, &MainWindow::on_error);
    connect(&driverLink, &DriverLink::fatal, this, &MainWindow::on_fatal);
    connect(&driverLink, &DriverLink::ended, this, &MainWindow::on_ended);
    connect(&driverLink, &DriverLink::stalled, this, &MainWindow::on_stalled);
    connect(&driverLink, &DriverLink::ending, this, &MainWindow::onLinkEnding);
    connect(&driverLink, &DriverLink::unitsGoing, this, &MainWindow::onUnitsGoing);
}

bool MainWindow::attachLink()
{
    stopped = false;
    ui->actionConnectDriver->setEnabled(false);
    driverLink.make();
    if (monitor != nullptr)
        monitor->connectThread(driver);
    driver->setSimulatorHint(settings->driver != simulationDriver);
    if (!driver->attach(settings->driver))
        return false;
    statusLabel->setText(tr("Waiting for connection"));
    setCursor(Qt::WaitCursor);
    connectButton->setStyleSheet(linkWaitingStyle);
    return true;
}

void MainWindow::dropFailedLink()
{
    if (driver != nullptr) {
        if (monitor != nullptr)
            monitor->disconnectThread(driver);
        driverLink.discard();
        showStopped();
    }
    setCursor(Qt::ArrowCursor);
}

void MainWindow::showStopped()
{
    ui->actionConnectDriver->setEnabled(true);
    ui->actionConnectDriver->setText(tr("Connect Driver"));
    connectButton->setStyleSheet(linkStoppedStyle);
}

void MainWindow::stop()
{
    // The window's own steps that belong inside the end come as signals from it, so that the
    // end reads as one sequence in DriverLink::end: onLinkEnding before the shutdown's event
    // loop, onUnitsGoing before the units go. A stop or start in that loop did the rest.
    if (!driverLink.end())
        return;
    currentNCB = &NCB::Null;
    // With no unit left this empties the group fields and the scenario list.
    on_groupChange(-1);
    clearPowerConsumption();
    clearLive();
}

// Nothing of the ending link is handled while it ends.
void MainWindow::onLinkEnding()
{
    setCursor(Qt::ArrowCursor);
    stopped = true;
    noticeDrain->stop();
    showStopped();
    unitToolBar->dropQueuedButtons();
    infosAfterChannels.clear();
}

// What the window shows of the link and made of its units goes before the units.
void MainWindow::onUnitsGoing()
{
    statusLabel->setText(QObject::tr("Not connected"));
    infoLabel->clear();
    livePage->clearUnitAddress();
    unitToolBar->removeButtons();
    forgetCurrentGroup();
    unlinkNCB_Info();
}

// The current group is about to be destroyed with its unit: the map and the window let go of it.
void MainWindow::forgetCurrentGroup()
{
    if (currentGroup == nullptr)
        return;
    scene->setSelectGroup(Group::idOf(currentGroup->channel, currentGroup->index), false);
    currentGroup = nullptr;
}

void MainWindow::connect_NCB()
{
    if (driver == nullptr) {
        start();
        return;
    }
    // Asked once: a disconnect that loses scenario changes says so instead.
    QString question = scenarioChangesQuestion();
    if (question.isEmpty())
        question = tr("Do you really want to disconnect the NCB?");
    if (QMessageBox::question(this, tr("Enquiry"), question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        stop();
}

void MainWindow::onDriverLiveAction()
{
    chooseDriver(liveDriver, "./VeltoNCB");
}

void MainWindow::onDriverSimulationAction()
{
    chooseDriver(simulationDriver, std::string());
}

void MainWindow::chooseDriver(const std::string& path, const std::string& pathAfterFailure)
{
    // The switch ends the link as a disconnect does; declined, the link and the setting stay.
    if (!mayDropScenarioChanges())
        return;
    const ReportedEnd end = runReported(this, [&] {
        settings->driver = path;
        start();
        settings->save(Settings::settings_t::gen);
    }, QString(), QStringLiteral("Undefined error"));
    if (end == ReportedEnd::StandardFailure)
        settings->driver = pathAfterFailure;
    else if (end == ReportedEnd::OtherFailure)
        settings->driver.clear();
}

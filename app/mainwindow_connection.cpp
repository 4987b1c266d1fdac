// The main window's side of the driver link: starting and stopping it, the connect button and the
// choice of driver.
#include "mainwindow.h"

#include "driver.h"
#include "globals.h"
#include "group.h"
#include "monitor.h"
#include "noticedrain.h"
#include "reportedaction.h"
#include "scene.h"
#include "settings.h"
#include "unittoolbar.h"
#include "ui_mainwindow.h"

#include <QMessageBox>
#include <QPointer>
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

bool MainWindow::attachLink()
{
    stopped = false;
    ui->actionConnectDriver->setEnabled(false);
    makeLink();
    if (!driver->attach(settings->driver))
        return false;
    statusLabel->setText(tr("Waiting for connection"));
    setCursor(Qt::WaitCursor);
    connectButton->setStyleSheet(linkWaitingStyle);
    return true;
}

// The only place a link is made.
void MainWindow::makeLink()
{
    driver = new Driver;
    if (monitor != nullptr)
        monitor->connectThread(driver);
    connect(driver, &Driver::info, this, &MainWindow::on_info);
    connect(driver, &Driver::error, this, &MainWindow::on_error);
    connect(driver, &Driver::fatal, this, &MainWindow::on_fatal);
    connect(driver, &Driver::ended, this, &MainWindow::on_ended);
    connect(driver, &Driver::stalled, this, &MainWindow::on_stalled);
}

// The only place a link is deleted; a transaction waiting on it sees it go and ends as failed.
void MainWindow::deleteLink()
{
    delete driver;
    driver = nullptr;
}

void MainWindow::dropFailedLink()
{
    if (driver != nullptr) {
        if (monitor != nullptr)
            monitor->disconnectThread(driver);
        deleteLink();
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
    // Whatever holds the link's units or groups across a loop sees them go from here on, also in
    // the loops of the shutdown below.
    ++ncbs.linkGeneration;
    setCursor(Qt::ArrowCursor);
    stopped = true;
    noticeDrain->stop();
    showStopped();
    // Nothing of the ending link is handled while it ends.
    unitToolBar->dropQueuedButtons();
    infosAfterChannels.clear();
    if (driver != nullptr) {
        const QPointer<Driver> link = driver;
        driver->shutdown();
        // The shutdown waits with the event loop running: a stop meanwhile did the rest, and a
        // link started after it is not this one's to end.
        if (link.isNull())
            return;
        driver->disconnect(this);
        deleteLink();
    }
    statusLabel->setText(QObject::tr("Not connected"));
    infoLabel->clear();
    ui->liveIP1->clear();
    ui->liveIP2->clear();
    unitToolBar->removeButtons();
    forgetCurrentGroup();
    unlinkNCB_Info();
    ncbs.byChannel.clear();
    ncbs.byAddress.clear();
    ncbs.units.clear();
    // The records stay: the next link uses them unless "ncb.cnf" changed meanwhile.
    currentNCB = &NCB::Null;
    // With no unit left this empties the group fields and the scenario list.
    on_groupChange(-1);
    clearPowerConsumption();
    clearLive();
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

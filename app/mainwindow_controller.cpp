// The main window's requests for the current unit's settings: maximum brightness, control
// source, TX attempts, firmware release, clock, reboot and the driver's debug output.
#include "mainwindow.h"
#include "actiontarget.h"
#include "driverrequest.h"

#include "controlsource.h"
#include "driverprotocol.h"
#include "globals.h"
#include "maxbrdialog.h"
#include "ncb.h"
#include "ncb_infodialog.h"
#include "ncbmodedialog.h"
#include "ntxdialog.h"
#include "setrealtimeclockdialog.h"
#include "ui_mainwindow.h"

#include <QMessageBox>

#include <utility>

void MainWindow::connectControllerActions()
{
    connect(ui->actionMaxBrightness, &QAction::triggered, this, &MainWindow::maxBrightnessDialog);
    connect(ui->actionMode, &QAction::triggered, this, &MainWindow::ncbModeDialog);
    connect(ui->actionTXAttempts, &QAction::triggered, this, &MainWindow::ntxDialog);
    connect(ui->actionSetRealtimeClock, &QAction::triggered, this, &MainWindow::setRealtimeClock);
    connect(ui->action_Reboot_NCB, &QAction::triggered, this, &MainWindow::reboot_NCB);
    connect(ui->action_Information, &QAction::triggered, this, &MainWindow::information_NCB);
    if (developerMode) {
        connect(ui->actionDebug_Off, &QAction::triggered, this, &MainWindow::debugOff);
        connect(ui->actionDebug_On, &QAction::triggered, this, &MainWindow::debugOn);
    }
}

bool MainWindow::canAskCurrentNCB() const
{
    return driver != nullptr && currentNCB->channel >= 0 && currentNCB->ip[0] != 0;
}

bool MainWindow::controllerRequest(const QString& title, QJsonObject request, QJsonValue* result)
{
    DriverRequest controller(pageContext, this, title);
    const bool accepted = controller.send(std::move(request));
    if (accepted && result != nullptr)
        *result = controller.result();
    return accepted;
}

// --- Cached answers --------------------------------------------------------------------------

// The request carries no "ch": it goes to the current unit, which every caller passes as ncb.
bool MainWindow::fetchAnswer(const NCB& ncb, const QString& title, const char* cmd, QJsonValue* result)
{
    if (driver == nullptr || ncb.channel < 0 || ncb.ip[0] == 0)
        return false;
    return controllerRequest(title, {{"cmd", QLatin1String(cmd)}}, result);
}

void MainWindow::getBrInfo(NCB& ncb)
{
    QJsonValue result;
    if (!fetchAnswer(ncb, tr("Get max. brightness"), DriverProtocol::Cmd::getMaxBr, &result))
        return;
    ncb.maxBr = result.toInt(0);
    ncb.maxBrValid = true;
}

void MainWindow::getModeInfo(NCB& ncb)
{
    QJsonValue result;
    if (!fetchAnswer(ncb, tr("Get control source"), DriverProtocol::Cmd::getCS, &result))
        return;
    const QString answer = result.toString();
    const int mode = ControlSource::modeOfAnswer(answer);
    if (mode < 0) {
        events().send(Event::Error, tr("Unknown control source \"%1\"").arg(answer).toStdString());
        return;
    }
    ncb.mode = mode;
    ncb.modeValid = true;
}

void MainWindow::getReleaseInfo(NCB& ncb)
{
    QJsonValue result;
    if (!fetchAnswer(ncb, tr("Get firmare release"), DriverProtocol::Cmd::getRelease, &result))
        return;
    ncb.release = result.toString().toStdString();
    ncb.releaseValid = true;
}

void MainWindow::getNTXInfo(NCB& ncb)
{
    QJsonValue result;
    if (!fetchAnswer(ncb, tr("Get number of TX attempts"), DriverProtocol::Cmd::getNTX, &result))
        return;
    ncb.ntx = result.toInt(0);
}

void MainWindow::information_NCB()
{
    if (currentNCB->channel < 0)
        return;
    NCB& unit = *currentNCB;
    const ActionTarget target(pageContext);
    // Each fetch may end the link: what a new link reports is not this unit's.
    if (!unit.maxBrValid)
        getBrInfo(unit);
    if (target.stillCurrent() && !unit.modeValid)
        getModeInfo(unit);
    if (target.stillCurrent() && !unit.releaseValid)
        getReleaseInfo(unit);
    if (target.stillCurrent() && unit.ntx == 0)
        getNTXInfo(unit);
    if (!target.stillCurrent())
        return;
    NCB_InfoDialog sheet(nullptr);
    sheet.setWindowTitle(tr("NCB Information"));
    sheet.setModal(true);
    sheet.exec();
}

// --- Value dialogs ---------------------------------------------------------------------------
// The cache takes a new value only once the unit has accepted it.

// Shows the dialog modally; true when it was accepted and, after its loop, the link and the
// current unit are still those it was opened for.
bool MainWindow::acceptedForCurrentNCB(QDialog& dialog)
{
    const ActionTarget target(pageContext);
    dialog.setModal(true);
    return dialog.exec() == QDialog::Accepted && target.stillCurrent();
}

// The current unit once its cache holds the value that known looks at, fetched first when it
// does not; null when nothing can be asked or the fetch left no value for the same unit.
NCB* MainWindow::unitKnowing(const std::function<bool(const NCB&)>& known, void (MainWindow::*fetch)(NCB&))
{
    if (!canAskCurrentNCB())
        return nullptr;
    NCB& unit = *currentNCB;
    const ActionTarget target(pageContext);
    if (!known(unit))
        (this->*fetch)(unit);
    return target.stillCurrent() && known(unit) ? &unit : nullptr;
}

// Runs the preset dialog; once accepted, sends cmd with the dialog's value and stores it when
// the unit has taken it.
void MainWindow::sendAcceptedValue(QDialog& dialog, const QString& title, const char* cmd,
                                   const std::function<QJsonValue()>& value, const std::function<void()>& store)
{
    if (!acceptedForCurrentNCB(dialog))
        return;
    if (controllerRequest(title, {{"cmd", QLatin1String(cmd)}, {"data", value()}}))
        store();
    // A page on view follows the new value; the live page shows the control source.
    updateTabs();
}

void MainWindow::maxBrightnessDialog()
{
    NCB* unit = unitKnowing([](const NCB& ncb) { return ncb.maxBrValid; }, &MainWindow::getBrInfo);
    if (unit == nullptr)
        return;
    MaxBrDialog dialog(this);
    dialog.setMaxBrightness(unit->maxBr);
    sendAcceptedValue(dialog, tr("Set max. brightness"), DriverProtocol::Cmd::setMaxBr,
                      [&] { return QJsonValue(dialog.maxBrightness); }, [&] { unit->maxBr = dialog.maxBrightness; });
}

void MainWindow::ncbModeDialog()
{
    NCB* unit = unitKnowing([](const NCB& ncb) { return ncb.modeValid; }, &MainWindow::getModeInfo);
    if (unit == nullptr)
        return;
    NCBModeDialog dialog(this);
    dialog.setNCBMode(NCBModeDialog::NCBMode(unit->mode));
    sendAcceptedValue(dialog, tr("Set control source"), DriverProtocol::Cmd::setCS,
                      [&] { return QJsonValue(ControlSource::letterOf(dialog.mode)); }, [&] { unit->mode = dialog.mode; });
}

void MainWindow::ntxDialog()
{
    NCB* unit = unitKnowing([](const NCB& ncb) { return ncb.ntx != 0; }, &MainWindow::getNTXInfo);
    if (unit == nullptr)
        return;
    NTXDialog dialog(this);
    dialog.setNTX(unit->ntx);
    sendAcceptedValue(dialog, tr("Set number of TX attempts"), DriverProtocol::Cmd::setNTX,
                      [&] { return QJsonValue(dialog.ntx); }, [&] { unit->ntx = dialog.ntx; });
}

// --- Other requests --------------------------------------------------------------------------

void MainWindow::reboot_NCB()
{
    if (currentNCB->channel < 0 || currentNCB->ip[0] == 0)
        return;
    const QString title = tr("NCB reboot request");
    const ActionTarget target(pageContext);
    if (QMessageBox::question(this, title, tr("Reboot NCB?"), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes
        || !target.stillCurrent())
        return;
    if (!controllerRequest(tr("Reboot NCB"), {{"cmd", DriverProtocol::Cmd::reboot}}))
        return;
    QMessageBox::information(this, title, tr("Successfully rebooted NCB %1").arg(QString::fromStdString(currentNCB->toString())),
                             QMessageBox::Ok);
}

void MainWindow::debugOn()
{
    if (currentNCB->channel >= 0 && driver != nullptr)
        controllerRequest(tr("Debug On"), {{"cmd", DriverProtocol::Cmd::debugOn}});
}

void MainWindow::debugOff()
{
    if (currentNCB->channel >= 0 && driver != nullptr)
        controllerRequest(tr("Debug Off"), {{"cmd", DriverProtocol::Cmd::debugOff}});
}

void MainWindow::setRealtimeClock()
{
    SetRealtimeClockDialog dialog(this, driver);
    dialog.setModal(true);
    dialog.exec();
}

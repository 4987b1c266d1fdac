// The main window's requests for the current unit's settings: maximum brightness, control
// source, TX attempts, firmware release, clock, reboot and the driver's debug output.
#include "mainwindow.h"

#include "controlsource.h"
#include "driver.h"
#include "globals.h"
#include "io_dialog.h"
#include "maxbrdialog.h"
#include "ncb.h"
#include "ncb_infodialog.h"
#include "ncbmodedialog.h"
#include "ntxdialog.h"
#include "setrealtimeclockdialog.h"
#include "ui_mainwindow.h"

#include <QMessageBox>
#include <QPointer>
#include <QScopedValueRollback>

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
    // The transaction runs a nested loop in which the link may stop and take the units along.
    const QPointer<Driver> link(driver);
    const NCB* target = currentNCB;
    IO_Dialog dialog(this, driver, nullptr);
    dialog.setTitle(title);
    const bool accepted = dialog.transmit(request, 0) == 1 && link && currentNCB == target;
    if (accepted && result != nullptr)
        *result = dialog.response.object().value(QLatin1String("result"));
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
    if (!fetchAnswer(ncb, tr("Get max. brightness"), "getMaxBr", &result))
        return;
    ncb.maxBr = result.toInt(0);
    ncb.maxBrValid = true;
}

void MainWindow::getModeInfo(NCB& ncb)
{
    QJsonValue result;
    if (!fetchAnswer(ncb, tr("Get control source"), "getCS", &result))
        return;
    const QString answer = result.toString();
    const int mode = ControlSource::modeOfAnswer(answer);
    if (mode < 0) {
        eventQueue.send(Event::Error, tr("Unknown control source \"%1\"").arg(answer).toStdString());
        return;
    }
    ncb.mode = mode;
    ncb.modeValid = true;
}

void MainWindow::getReleaseInfo(NCB& ncb)
{
    QJsonValue result;
    if (!fetchAnswer(ncb, tr("Get firmare release"), "getRelease", &result))
        return;
    ncb.release = result.toString().toStdString();
    ncb.releaseValid = true;
}

void MainWindow::getNTXInfo(NCB& ncb)
{
    QJsonValue result;
    if (!fetchAnswer(ncb, tr("Get number of TX attempts"), "getNTX", &result))
        return;
    ncb.ntx = result.toInt(0);
}

void MainWindow::information_NCB()
{
    if (currentNCB->channel < 0)
        return;
    // Each fetch may end the link; the next one then finds no unit to ask.
    if (!currentNCB->maxBrValid)
        getBrInfo(*currentNCB);
    if (!currentNCB->modeValid)
        getModeInfo(*currentNCB);
    if (!currentNCB->releaseValid)
        getReleaseInfo(*currentNCB);
    if (currentNCB->ntx == 0)
        getNTXInfo(*currentNCB);
    if (currentNCB->channel < 0)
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
    const QPointer<Driver> link(driver);
    const NCB* const target = currentNCB;
    dialog.setModal(true);
    return dialog.exec() == QDialog::Accepted && link && currentNCB == target;
}

void MainWindow::maxBrightnessDialog()
{
    if (!canAskCurrentNCB())
        return;
    if (!currentNCB->maxBrValid)
        getBrInfo(*currentNCB);
    if (!currentNCB->maxBrValid)
        return;
    NCB* const target = currentNCB;
    MaxBrDialog dialog(this);
    dialog.setMaxBrightness(target->maxBr);
    if (!acceptedForCurrentNCB(dialog))
        return;
    if (controllerRequest(tr("Set max. brightness"), {{"cmd", "setMaxBr"}, {"data", dialog.maxBrightness}}))
        target->maxBr = dialog.maxBrightness;
    updateTabs();
}

void MainWindow::ncbModeDialog()
{
    if (!canAskCurrentNCB())
        return;
    if (!currentNCB->modeValid)
        getModeInfo(*currentNCB);
    if (!currentNCB->modeValid)
        return;
    NCB* const target = currentNCB;
    NCBModeDialog dialog(this);
    dialog.setNCBMode(NCBModeDialog::NCBMode(target->mode));
    if (!acceptedForCurrentNCB(dialog))
        return;
    const QJsonObject request{{"cmd", "setCS"}, {"data", ControlSource::letterOf(dialog.mode)}};
    if (controllerRequest(tr("Set control source"), request))
        target->mode = dialog.mode;
    // A live page on view follows the new control source.
    updateTabs();
}

void MainWindow::ntxDialog()
{
    if (!canAskCurrentNCB())
        return;
    if (currentNCB->ntx == 0)
        getNTXInfo(*currentNCB);
    if (currentNCB->ntx == 0)
        return;
    NCB* const target = currentNCB;
    NTXDialog dialog(this);
    dialog.setNTX(target->ntx);
    if (!acceptedForCurrentNCB(dialog))
        return;
    if (controllerRequest(tr("Set number of TX attempts"), {{"cmd", "setNTX"}, {"data", dialog.ntx}}))
        target->ntx = dialog.ntx;
    updateTabs();
}

// --- Other requests --------------------------------------------------------------------------

void MainWindow::reboot_NCB()
{
    if (currentNCB->channel < 0 || currentNCB->ip[0] == 0)
        return;
    const QString title = tr("NCB reboot request");
    if (QMessageBox::question(this, title, tr("Reboot NCB?"), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!controllerRequest(tr("Reboot NCB"), {{"cmd", "reboot"}}))
        return;
    QMessageBox::information(this, title, tr("Successfully rebooted NCB %1").arg(QString::fromStdString(currentNCB->toString())),
                             QMessageBox::Ok);
}

void MainWindow::debugOn()
{
    if (currentNCB->channel >= 0 && driver != nullptr)
        controllerRequest(tr("Debug On"), {{"cmd", "debugOn"}});
}

void MainWindow::debugOff()
{
    if (currentNCB->channel >= 0 && driver != nullptr)
        controllerRequest(tr("Debug Off"), {{"cmd", "debugOff"}});
}

void MainWindow::setRealtimeClock()
{
    SetRealtimeClockDialog dialog(this, driver);
    dialog.setModal(true);
    const QScopedValueRollback<SetRealtimeClockDialog*> open(clockDialog, &dialog);
    dialog.exec();
}

bool MainWindow::clockDialogAwaits(const QString& id) const
{
    return clockDialog != nullptr && clockDialog->awaits(id);
}

// The power-consumption page of the main window and the callbacks of its table dialog.
#include "mainwindow.h"
#include "actiontarget.h"
#include "driverrequest.h"
#include "pressedbutton.h"
#include "reportedaction.h"

#include "driverprotocol.h"
#include "globals.h"
#include "group.h"
#include "powerconsumptiondialog.h"
#include "powerdownload.h"
#include "powerfigures.h"
#include "settings.h"
#include "ui_mainwindow.h"
#include "wattage.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMessageBox>

#include <exception>

namespace {

const QString sinceFormat = QStringLiteral("dd.MM.yyyy hh:mm");
const QString storedSinceFormat = QStringLiteral("yyyyMMddhhmm");

bool hasNothingToShow(const NCB& ncb)
{
    return ncb.channel < 0 || ncb.ip[0] == 0;
}

QString number(std::uint64_t value)
{
    return QString::number(quint64(value));
}

QString number(std::int64_t value)
{
    return QString::number(qint64(value));
}

}

// The unit of the selected group, else the current unit.
NCB& MainWindow::powerPageNCB() const
{
    if (currentGroup != nullptr)
        return currentGroup->getNCB();
    return *currentNCB;
}

void MainWindow::updatePowerConsumption()
{
    NCB& ncb = powerPageNCB();
    if (hasNothingToShow(ncb)) {
        clearPowerConsumption();
        return;
    }
    if (!ncb.powerValid) {
        // A successful download shows the page itself; after a lost link the page is the
        // next link's.
        const ActionTarget target(*this);
        downloadPowerConsumption(ncb);
        if (target.stillCurrent() && !ncb.powerValid)
            clearPowerConsumption();
        return;
    }
    showPowerConsumption(ncb);
}

// The page from the records as they stand, without asking the driver again.
void MainWindow::redrawPowerConsumption()
{
    const NCB& ncb = powerPageNCB();
    if (hasNothingToShow(ncb) || !ncb.powerValid)
        clearPowerConsumption();
    else
        showPowerConsumption(ncb);
}

void MainWindow::showPowerConsumption(const NCB& ncb)
{
    if (currentGroup != nullptr) {
        const auto found = ncb.powerInfo.find(Group::idOf(currentGroup->channel, currentGroup->index));
        showPowerRecord(found != ncb.powerInfo.end() ? found->second : PowerConsumptionInfo::Null);
        ui->setPowerButton->setEnabled(true);
    } else {
        showUnitPower(ncb.powerInfo);
        ui->setPowerButton->setEnabled(false);
    }
    const QString since = ncb.since.isNull() ? tr("ever") : ncb.since.toString(sinceFormat);
    ui->pc_since_label->setText(QString::fromStdString(since_label_template).arg(since));
}

void MainWindow::showPowerRecord(const PowerConsumptionInfo& record)
{
    if (record.grId < 0) {
        clearPowerConsumption();
        return;
    }
    const PowerFigures::Figures figures = PowerFigures::ofRecord(record);
    showPowerFigures(figures);
    ui->pc_C->setVisible(true);
    ui->pc_C->setText(number(figures.brightnessPercent));
}

// A unit's records have no brightness of their own: that field stays hidden and empty.
void MainWindow::showUnitPower(const PowerConsumptionInfoSet& records)
{
    showPowerFigures(PowerFigures::ofUnit(records));
    ui->pc_C->setVisible(false);
    ui->pc_C->clear();
}

void MainWindow::showPowerFigures(const PowerFigures::Figures& figures)
{
    ui->pc_A->setText(number(figures.watt));
    ui->pc_B->setText(number(figures.dimmedWatt));
    ui->pc_D->setText(number(figures.totalFull));
    ui->pc_E->setText(number(figures.totalDimmed));
    ui->pc_F->setText(number(figures.totalSaving));
    ui->pc_G->setText(number(figures.periodFull));
    ui->pc_H->setText(number(figures.periodDimmed));
    ui->pc_I->setText(number(figures.periodSaving));
}

void MainWindow::clearPowerConsumption()
{
    for (QLineEdit* field : {ui->pc_A, ui->pc_B, ui->pc_C, ui->pc_D, ui->pc_E, ui->pc_F, ui->pc_G, ui->pc_H, ui->pc_I})
        field->clear();
    ui->pc_since_label->clear();
}

void MainWindow::downloadPowerConsumption(NCB& ncb)
{
    if (driver == nullptr || ncb.channel < 0)
        return;
    DriverRequest request(*this, this, tr("Download Power Consumption"));
    if (!request.send({{"cmd", DriverProtocol::Cmd::pcDownload}, {"ch", ncb.channel}})) {
        // A link that ended meanwhile took the unit with it.
        if (request.stillCurrent())
            redrawPowerConsumption();
        return;
    }
    PowerDownload::Outcome download = PowerDownload::decode(request.result(), ncb);
    switch (download.status) {
    case PowerDownload::Status::WrongCount:
        QMessageBox::critical(this, tr("Error"), tr("Invalid number of groups: (%1)").arg(download.count),
                              QMessageBox::Ok);
        return;
    case PowerDownload::Status::BadRecord:
        QMessageBox::critical(this, tr("Error"), tr("Invalid power consumption info: \"%1\"").arg(download.badText),
                              QMessageBox::Ok);
        return;
    case PowerDownload::Status::Complete:
        break;
    }
    ncb.powerInfo = std::move(download.records);
    ncb.powerValid = true;
    updatePowerConsumption();
}

void MainWindow::downloadPowerConsumption(PowerConsumptionInfoSet& set, bool force)
{
    set.clear();
    if (force) {
        for (NCB& ncb : ncbs.units) {
            if (ncb.channel >= 0)
                ncb.powerValid = false;
        }
    }
    const ActionTarget target(*this);
    for (std::size_t n = 0; n < ncbs.units.size(); ++n) {
        NCB& ncb = ncbs.units[n];
        if (ncb.channel < 0)
            continue;
        for (unsigned i = 0; i < 16; ++i) {
            const Group& group = ncb.getGroup(i);
            if (group.channel < 0 || !group.groupArea)
                continue;
            if (!ncb.powerValid)
                downloadPowerConsumption(ncb);
            // The records of a link that ended are not shown.
            if (!target.stillCurrent()) {
                set.clear();
                return;
            }
            if (!ncb.powerValid)
                break;
            const int id = Group::idOf(group.channel, group.index);
            const auto found = ncb.powerInfo.find(id);
            PowerConsumptionInfo record;
            record.grId = id;
            set.emplace(id, found != ncb.powerInfo.end() ? found->second : record);
        }
    }
    updatePowerConsumption();
}

void MainWindow::deletePowerConsumption(QWidget* parent)
{
    if (driver == nullptr)
        return;
    const ActionTarget target(*this);
    if (QMessageBox::question(parent, tr("Enquiry"), tr("Delete data for this periode?"),
                              QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes
        || !target.stillCurrent())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // Stored after each unit: the file holds every period started so far, whatever ends the loop.
    for (std::size_t n = 0; n < ncbs.units.size() && target.stillCurrent(); ++n) {
        if (clearPeriodOf(ncbs.units[n], now, parent))
            runReported(this, [this] { settings->save(Settings::settings_t::ncb); });
    }
    updateTabs();
}

bool MainWindow::clearPeriodOf(NCB& ncb, const QDateTime& now, QWidget* parent)
{
    DriverRequest request(*this, parent, tr("Delete Power Consumption Information"));
    if (!request.send({{"cmd", DriverProtocol::Cmd::pcClear}, {"ch", ncb.channel}}))
        return false;
    ncb.since = now;
    const auto stored = ncbs.infos.find(ncb.addressKey());
    if (stored != ncbs.infos.end())
        stored->second.since = now.toString(storedSinceFormat).toStdString();
    return true;
}

void MainWindow::on_setPowerButton_pressed()
{
    const PressedButton press(ui->setPowerButton);
    if (currentGroup == nullptr)
        return;
    const Wattage::Entry entry = Wattage::read(ui->pc_A->text());
    if (!entry.valid) {
        QMessageBox::critical(this, tr("Error"), tr("Invalid wattage (0..65535): \"%1\"").arg(entry.shown),
                              QMessageBox::Ok);
        return;
    }
    NCB& ncb = currentGroup->getNCB();
    DriverRequest request(*this, this, tr("Set Wattage"));
    if (!request.send({{"cmd", DriverProtocol::Cmd::setPC},
                       {"data", QJsonObject{{"grNo", int(currentGroup->index) + 1}, {"watt", entry.watt}}}}))
        return;
    downloadPowerConsumption(ncb);
}

void MainWindow::on_pc_query_button_clicked()
{
    NCB& ncb = powerPageNCB();
    if (hasNothingToShow(ncb))
        return;
    ncb.powerValid = false;
    downloadPowerConsumption(ncb);
    updateTabs();
}

void MainWindow::on_pc_table_button_pressed()
{
    PowerConsumptionInfoSet records;
    {
        // Up again before the table opens: the table has requests of its own.
        const PressedButton press(ui->pc_table_button);
        downloadPowerConsumption(records, true);
    }
    PowerConsumptionDialog dialog(this, records, settings);
    dialog.setModal(true);
    dialog.exec();
}

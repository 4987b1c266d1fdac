/*
 * Shows the current unit's channel, port name, mode, maximum brightness, address, connection,
 * firmware and transmit count as text, filled once by the constructor.
 */
#include "ncb_infodialog.h"

#include "globals.h"
#include "ncb.h"
#include "ncbmode.h"
#include "ui_ncb_infodialog.h"

NCB_InfoDialog::NCB_InfoDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui_NCB_InfoDialog)
{
    ui->setupUi(this);
    // A negative channel leaves every field as the form defines it.
    if (currentNCB->channel >= 0)
        fill(*currentNCB);
}

NCB_InfoDialog::~NCB_InfoDialog()
{
    delete ui;
}

void NCB_InfoDialog::fill(const NCB& ncb)
{
    const QString unknown = tr("- Unknown -");
    ui->channelField->setText(QString::number(ncb.channel));
    ui->portField->setText(QString::fromStdString(ncb.name));
    ui->modeField->setText(modeText(ncb));
    // Values the unit has not reported read as unknown: here by maxBrValid, below by releaseValid
    // and by an ntx of 0.
    ui->maxBrField->setText(ncb.maxBrValid ? QString::number(ncb.maxBr) + QLatin1Char('%') : unknown);
    // Only the first two bytes of ip and the first four of mac are shown, as zero-padded decimal
    // numbers.
    ui->ipField->setText(QString::asprintf("%03d.%03d", ncb.ip[0], ncb.ip[1]));
    ui->macField->setText(QString::asprintf("%02d-%02d-%02d-%02d", ncb.mac[0], ncb.mac[1], ncb.mac[2], ncb.mac[3]));
    ui->connField->setText(ncb.remote ? tr("Remote") : tr("Direct"));
    ui->firmwareField->setText(ncb.releaseValid ? QString::fromStdString(ncb.release) : unknown);
    ui->ntxField->setText(ncb.ntx != 0 ? QString::number(ncb.ntx) : unknown);
}

QString NCB_InfoDialog::modeText(const NCB& ncb) const
{
    if (!ncb.modeValid)
        return tr("- Unknown -");
    switch (ncb.mode) {
    case NCBModeBase::Automatic:
        return tr("Automatic");
    case NCBModeBase::Scenario:
        return tr("Scenario");
    case NCBModeBase::RemoteControl:
        return tr("Remote Control");
    case NCBModeBase::MovementDetection:
        return tr("Movement Detector");
    default:
        // A mode outside the four known ones is shown as its raw number.
        return tr("Invalid value: %1").arg(ncb.mode);
    }
}

// The live control page: sets the brightness of a group's lamps at once while its unit is
// under remote control.
#include "mainwindow.h"
#include "actiontarget.h"

#include "brightness.h"
#include "driverprotocol.h"
#include "globals.h"
#include "group.h"
#include "liveaddress.h"
#include "ncb.h"
#include "ncbmode.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QMessageBox>
#include <QSlider>
#include <QTimer>

#include <utility>

namespace {

// After an accepted command the slider stays at the sent value this long.
constexpr int liveLockMs = 3000;

QString byteText(int value)
{
    return QString::asprintf("%03i", value);
}

} // namespace

void MainWindow::updateLive()
{
    if (currentNCB->channel < 0 || currentNCB->ip[0] == 0) {
        clearLive();
        return;
    }
    const ActionTarget target(*this);
    if (!currentNCB->modeValid)
        getModeInfo(*currentNCB);
    // The fetch runs a nested loop in which the link may have ended: the page is then the next
    // link's to show.
    if (!target.stillCurrent())
        return;
    if (currentGroup == nullptr || !currentNCB->modeValid || currentNCB->mode != NCBModeBase::RemoteControl) {
        clearLive();
        return;
    }
    ui->livePage->setEnabled(true);
    const QList<QWidget*> controls{ui->liveIP1, ui->liveIP2, ui->liveIP3, ui->liveIP4, ui->liveIPCheckBox, ui->liveSlider};
    for (QWidget* control : controls)
        control->setEnabled(true);
    ui->liveSlider->setValue(currentGroup->liveBrightness);
    showLiveAddress(*currentGroup);
}

// The fields follow the current unit: filled only at connection, they would name the unit
// that was current then.
void MainWindow::showLiveAddress(const Group& group)
{
    ui->liveIP1->setText(QString::asprintf("%03d", currentNCB->ip[0]));
    ui->liveIP2->setText(QString::asprintf("%03d", currentNCB->ip[1]));
    ui->liveIPCheckBox->setChecked(group.liveIP);
    ui->liveIP3->setReadOnly(!group.liveIP);
    ui->liveIP4->setReadOnly(!group.liveIP);
    if (group.liveIP) {
        ui->liveIP3->setText(byteText(group.liveIP3));
        ui->liveIP4->setText(byteText(group.liveIP4));
    } else {
        ui->liveIP3->setText(byteText(int(group.index) + 1));
        ui->liveIP4->setText(QStringLiteral("255"));
    }
}

void MainWindow::clearLive()
{
    ui->livePage->setEnabled(false);
    for (QLineEdit* field : {ui->liveIP1, ui->liveIP2, ui->liveIP3, ui->liveIP4})
        field->setEnabled(false);
    ui->liveIP3->setText(QStringLiteral("255"));
    ui->liveIP4->setText(QStringLiteral("255"));
    ui->liveIPCheckBox->setEnabled(false);
    ui->liveIPCheckBox->setChecked(false);
    ui->liveSlider->setValue(0);
    ui->liveSlider->setEnabled(false);
}

bool MainWindow::validLiveIP() const
{
    return LiveAddress::valid(ui->liveIP2->text(), ui->liveIP3->text());
}

void MainWindow::showLiveBrightness(int percent)
{
    ui->liveSlider->setValue(percent);
    ui->livePercentField->setText(QString::asprintf("%i%%", percent));
}

// Keys, the wheel and presses beside the handle change the value without a release; such a
// change is sent as a release is, so that the page never shows a level that was not sent.
// The value follows this signal at once, unless it stays as it is.
void MainWindow::on_liveSlider_actionTriggered(int action)
{
    const QSlider* slider = ui->liveSlider;
    liveStepPending = action != QAbstractSlider::SliderNoAction && !slider->isSliderDown()
                      && slider->sliderPosition() != slider->value();
}

void MainWindow::on_liveSlider_valueChanged(int value)
{
    const bool stepped = std::exchange(liveStepPending, false);
    if (liveTimer->isActive()) {
        ui->liveSlider->setValue(currentGroup != nullptr ? currentGroup->liveBrightness : 0);
        return;
    }
    const int snapped = Brightness::snappedLivePercent(value);
    ui->liveSlider->setValue(snapped);
    ui->livePercentField->setText(QString::asprintf("%i%%", snapped));
    if (stepped)
        sendLiveBrightness();
}

void MainWindow::on_liveSlider_sliderReleased()
{
    sendLiveBrightness();
}

void MainWindow::sendLiveBrightness()
{
    if (currentGroup == nullptr)
        return;
    Group& group = *currentGroup;
    if (liveTimer->isActive()) {
        ui->liveSlider->setValue(group.liveBrightness);
        return;
    }
    if (!validLiveIP()) {
        ui->liveSlider->setValue(0);
        group.liveBrightness = 0;
        return;
    }
    const int third = LiveAddress::fieldValue(ui->liveIP3->text());
    if (!LiveAddress::namesGroup(third))
        return;
    const int fourth = LiveAddress::fieldValue(ui->liveIP4->text());
    if (!LiveAddress::fitsByte(fourth)) {
        showLiveBrightness(group.liveBrightness);
        QMessageBox::warning(this, tr("Set Brightness"),
                             tr("The fourth address byte %1 is larger than 255; nothing was sent.").arg(fourth),
                             QMessageBox::Ok);
        return;
    }
    const int value = ui->liveSlider->value();
    const QJsonObject request{
        {"cmd", DriverProtocol::Cmd::setBR},
        {"data", LiveAddress::commandData(currentNCB->ip[0], currentNCB->ip[1], third, fourth, value)}};
    const ActionTarget target(*this);
    if (controllerRequest(tr("Set Brightness"), request)) {
        group.liveBrightness = Brightness::snappedLivePercent(value);
        liveTimer->start(liveLockMs);
    } else if (target.stillCurrent()) {
        showLiveBrightness(group.liveBrightness);
    }
}

void MainWindow::on_liveIPCheckBox_clicked(bool checked)
{
    ui->liveIP3->setReadOnly(!checked);
    ui->liveIP4->setReadOnly(!checked);
    if (checked && currentGroup != nullptr) {
        currentGroup->liveIP = true;
        currentGroup->liveIP3 = int(currentGroup->index) + 1;
        ui->liveIP3->setText(byteText(currentGroup->liveIP3));
        qDebug() << "Set IP4 for group" << currentGroup->index << 255;
        currentGroup->liveIP4 = 255;
    } else if (checked) {
        ui->liveIP3->setText(QStringLiteral("255"));
    } else if (currentGroup != nullptr) {
        currentGroup->liveIP = false;
        ui->liveIP3->setText(byteText(int(currentGroup->index) + 1));
    }
    ui->liveIP4->setText(QStringLiteral("255"));
}

// The box's clicks decide; a change of its state by the program needs nothing more.
void MainWindow::on_liveIPCheckBox_stateChanged(int)
{
}

void MainWindow::on_liveIP3_editingFinished()
{
    if (currentGroup != nullptr)
        currentGroup->liveIP3 = LiveAddress::fieldValue(ui->liveIP3->text());
}

void MainWindow::on_liveIP4_editingFinished()
{
    if (currentGroup != nullptr)
        currentGroup->liveIP4 = LiveAddress::fieldValue(ui->liveIP4->text());
}

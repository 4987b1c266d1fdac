#include "maxbrdialog.h"

#include "brightness.h"
#include "ui_maxbrdialog.h"

MaxBrDialog::MaxBrDialog(QWidget* parent)
    : QDialog(parent), maxBrightness(0), ui(new Ui_maxBrDialog)
{
    ui->setupUi(this);
}

MaxBrDialog::~MaxBrDialog()
{
    delete ui;
}

void MaxBrDialog::setMaxBrightness(int percent)
{
    // A value from outside the slider's range would otherwise go back to the unit unchanged.
    maxBrightness = Brightness::clampedMaximum(percent);
    // A change reports the new value at once, which snaps it through a nested call.
    ui->maxBrightnessSlider->setValue(maxBrightness);
    ui->valueField->setText(QString::number(maxBrightness) + QLatin1Char('%'));
}

void MaxBrDialog::on_maxBrightnessSlider_valueChanged(int value)
{
    setMaxBrightness(Brightness::snappedMaximum(value));
}

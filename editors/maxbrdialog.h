#pragma once

#include <QDialog>

class Ui_maxBrDialog;

// Chooses the maximum brightness of a unit, 20..100 % in steps of 5.
class MaxBrDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MaxBrDialog(QWidget* parent);
    ~MaxBrDialog() override;

    // Shows percent, kept inside 20..100 and snapped to a multiple of 5.
    void setMaxBrightness(int percent);

    // The chosen maximum brightness in percent; read after an accepted exec().
    int maxBrightness;

private slots:
    void on_maxBrightnessSlider_valueChanged(int value);

private:
    Ui_maxBrDialog* ui;
};

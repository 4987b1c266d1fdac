#pragma once

#include "ncbmode.h"

#include <QDialog>

#include <vector>

class Ui_ncbModeDialog;

// Chooses the control source of a unit.
class NCBModeDialog : public QDialog, public NCBModeBase
{
    Q_OBJECT
public:
    explicit NCBModeDialog(QWidget* parent);
    ~NCBModeDialog() override;

    // Selects the entry of m; a value without entry selects Automatic.
    void setNCBMode(NCBMode m);

    // The chosen control source; read after an accepted exec().
    NCBMode mode;

private slots:
    void on_ncbModeCB_currentIndexChanged(int index);

private:
    Ui_ncbModeDialog* ui;
    // The value of each combo-box entry, in entry order.
    std::vector<NCBMode> modes;
};

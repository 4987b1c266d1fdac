#pragma once

#include <QDialog>

#include <vector>

class Ui_ntxDialog;

// Chooses how often a unit transmits each command.
class NTXDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NTXDialog(QWidget* parent);
    ~NTXDialog() override;

    // Selects the entry of n; a value without entry selects 4.
    void setNTX(int n);

    // The chosen number of TX attempts, 1 or 4; read after an accepted exec().
    int ntx;

private slots:
    void on_ntxCB_currentIndexChanged(int index);

private:
    Ui_ntxDialog* ui;
    // The value of each combo-box entry, in entry order.
    std::vector<int> values;
};

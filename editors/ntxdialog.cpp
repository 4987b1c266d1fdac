/*
 * Offers 1 or 4 transmit attempts in a combo box and keeps ntx equal to the selected entry's
 * value, starting at 4.
 */
#include "ntxdialog.h"

#include "ui_ntxdialog.h"

namespace {

constexpr int defaultAttempts = 4;

} // namespace

NTXDialog::NTXDialog(QWidget* parent)
    : QDialog(parent), ntx(defaultAttempts), ui(new Ui_ntxDialog)
{
    ui->setupUi(this);
    // Adding the first entry reports index 0 before its value is listed; the slot ignores it.
    for (int attempts : {1, 4}) {
        ui->ntxCB->addItem(QString::number(attempts));
        values.push_back(attempts);
    }
}

NTXDialog::~NTXDialog()
{
    delete ui;
}

void NTXDialog::setNTX(int n)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == n) {
            ui->ntxCB->setCurrentIndex(int(i));
            // Needed when the index is already i, since then no change is reported.
            ntx = n;
            return;
        }
    }
    // 4 is listed, so this recursion ends after one step.
    setNTX(defaultAttempts);
}

void NTXDialog::on_ntxCB_currentIndexChanged(int index)
{
    if (index >= 0 && std::size_t(index) < values.size())
        ntx = values[std::size_t(index)];
}

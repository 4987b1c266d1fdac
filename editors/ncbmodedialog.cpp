/*
 * Lists the four control sources in a combo box, with modes holding each entry's value, and keeps
 * mode equal to the value of the selected entry.
 */
#include "ncbmodedialog.h"

#include "ui_ncbmodedialog.h"

NCBModeDialog::NCBModeDialog(QWidget* parent)
    : QDialog(parent), mode(NCBMode::Automatic), ui(new Ui_ncbModeDialog)
{
    ui->setupUi(this);
    const std::pair<NCBMode, QString> entries[] = {
        {NCBMode::Automatic, tr("Automatic")},
        {NCBMode::Scenario, tr("Scenario")},
        {NCBMode::RemoteControl, tr("Remote Control")},
        {NCBMode::MovementDetection, tr("Movement Detection")},
    };
    // Adding the first entry reports index 0 before its value is listed; the slot ignores it.
    for (const auto& entry : entries) {
        ui->ncbModeCB->addItem(entry.second);
        modes.push_back(entry.first);
    }
}

NCBModeDialog::~NCBModeDialog()
{
    delete ui;
}

void NCBModeDialog::setNCBMode(NCBMode m)
{
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes[i] == m) {
            // The slot also sets mode, but only if the index changes, so mode is set here as well.
            ui->ncbModeCB->setCurrentIndex(int(i));
            mode = m;
            return;
        }
    }
    // Automatic is always listed, so this recursion ends after one step.
    setNCBMode(NCBMode::Automatic);
}

void NCBModeDialog::on_ncbModeCB_currentIndexChanged(int index)
{
    // Ignores -1 and any index reported before its value is in modes.
    if (index >= 0 && std::size_t(index) < modes.size())
        mode = modes[std::size_t(index)];
}

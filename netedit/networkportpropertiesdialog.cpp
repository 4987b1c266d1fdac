/*
 * Edits a port through a form: toggling the type radio buttons shows or hides the master
 * identifier, retries and delay rows. exec loads the port's values into the form, runs it modally
 * and, on acceptance, writes the chosen type and the three spin box values back through the port's
 * setters. Each setter rewrites the port's row.
 */
#include "networkportpropertiesdialog.h"

#include "ui_networkportpropertiesdialog.h"

#include <QList>

namespace {

Ui_NetworkPortPropertiesDialog* setUpForm(QDialog* dialog)
{
    auto* form = new Ui_NetworkPortPropertiesDialog;
    form->setupUi(dialog);
    return form;
}

} // namespace

NetworkPortPropertiesDialog::NetworkPortPropertiesDialog(QWidget* parent)
    : QDialog(parent)
    , ui(setUpForm(this))
{
    // Only the radio-network button shows the rows, and the other two hide them. Each handler acts
    // only when its own button becomes checked.
    showWhenChecked(ui->unusedRadioButton, false);
    showWhenChecked(ui->localNCBRadioButton, false);
    showWhenChecked(ui->lrrRadioButton, true);
}

NetworkPortPropertiesDialog::~NetworkPortPropertiesDialog()
{
    delete ui;
}

int NetworkPortPropertiesDialog::exec(NetworkPortItem* port)
{
    if (port == nullptr)
        return Rejected;
    setWindowTitle(windowTitle() + QStringLiteral(" [%1]").arg(port->to_string()));
    // A button that becomes checked here also shows or hides the property rows through its toggled
    // handler.
    checkTypeButton(port->port_type);
    // The boxes clamp to their ranges, and what they show is what OK stores.
    ui->masterIdSpinBox->setValue(port->master_id);
    ui->retriesSpinBox->setValue(port->retries);
    ui->delaySpinBox->setValue(port->delay);
    if (exec() != Accepted)
        return Rejected;
    // The four setters each rewrite the row, so it is drawn four times. The type goes first, so
    // the row already has the new type when the numbers arrive.
    port->set_port_type(chosenType(port->port_type));
    port->set_master_id(ui->masterIdSpinBox->value());
    port->set_retries(ui->retriesSpinBox->value());
    port->set_delay(ui->delaySpinBox->value());
    return Accepted;
}

void NetworkPortPropertiesDialog::showPropertyFields(bool visible)
{
    const QList<QWidget*> rows{ui->masterIdLabel, ui->masterIdSpinBox, ui->retriesLabel,
                               ui->retriesSpinBox, ui->delayLabel, ui->delaySpinBox};
    for (QWidget* widget : rows)
        widget->setVisible(visible);
}

// A type outside the three cases leaves the buttons as they are.
void NetworkPortPropertiesDialog::checkTypeButton(NetworkPortItem::port_type_t type)
{
    switch (type) {
    case NetworkPortItem::NOT_USED:
        ui->unusedRadioButton->setChecked(true);
        break;
    case NetworkPortItem::DIRECT:
        ui->localNCBRadioButton->setChecked(true);
        break;
    case NetworkPortItem::LRR_NETWORK:
        ui->lrrRadioButton->setChecked(true);
        break;
    }
}

// A port of a type that no button names keeps it while the user picks none.
NetworkPortItem::port_type_t NetworkPortPropertiesDialog::chosenType(NetworkPortItem::port_type_t before) const
{
    // Checked in the order radio network, direct, unused. If no button is checked, the earlier
    // type is kept, for example one outside the enumeration.
    if (ui->lrrRadioButton->isChecked())
        return NetworkPortItem::LRR_NETWORK;
    if (ui->localNCBRadioButton->isChecked())
        return NetworkPortItem::DIRECT;
    if (ui->unusedRadioButton->isChecked())
        return NetworkPortItem::NOT_USED;
    return before;
}

void NetworkPortPropertiesDialog::showWhenChecked(QAbstractButton* button, bool visible)
{
    // The button being unchecked also emits toggled; ignoring it leaves the decision to the newly
    // checked button, whatever order the signals come in.
    connect(button, &QAbstractButton::toggled, this, [this, visible](bool checked) {
        if (checked)
            showPropertyFields(visible);
    });
}

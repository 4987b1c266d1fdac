/*
 * Shows a device's retries and delay in spin boxes, each paired with a check box that makes the
 * device inherit its port's value. exec keeps the device's port for the length of the modal run,
 * fills each pair from the device, and on acceptance writes back through the device's setters,
 * where a negative value marks inheritance. While a check box is checked, its spin box is
 * read-only and shows the port's value, kept in step by the connections made in the constructor.
 */
#include "networkdevicepropertiesdialog.h"

#include "ui_networkdevicepropertiesdialog.h"

namespace {

// The form is built on the dialog in the member initialiser, so every ui widget exists before the
// constructor body makes its connections.
Ui_NetworkDevicePropertiesDialog* setUpForm(QDialog* dialog)
{
    auto* form = new Ui_NetworkDevicePropertiesDialog;
    form->setupUi(dialog);
    return form;
}

} // namespace

NetworkDevicePropertiesDialog::NetworkDevicePropertiesDialog(QWidget* parent)
    : QDialog(parent)
    , ui(setUpForm(this))
    , port(nullptr)
{
    // The box stands to the right of its text.
    ui->retriesInherit->setLayoutDirection(Qt::RightToLeft);
    ui->delayInherit->setLayoutDirection(Qt::RightToLeft);
    // Each pair is wired once, here; exec only sets the check boxes, and the handler does the
    // locking and loading.
    lockWhileInherited(ui->retriesInherit, ui->retriesSpinBox, &NetworkPortItem::retries);
    lockWhileInherited(ui->delayInherit, ui->delaySpinBox, &NetworkPortItem::delay);
}

NetworkDevicePropertiesDialog::~NetworkDevicePropertiesDialog()
{
    delete ui;
}

int NetworkDevicePropertiesDialog::exec(NetworkDeviceItem* device)
{
    if (device == nullptr)
        return Rejected;
    // This is set before the pairs are filled, because setChecked can fire the state handler,
    // which reads the port through inheritedValue.
    port = device->port;
    setWindowTitle(windowTitle() + QStringLiteral(" [%1]").arg(device->to_string()));
    showOwnOrInherited(ui->retriesInherit, ui->retriesSpinBox, device->retries, &NetworkPortItem::retries);
    showOwnOrInherited(ui->delayInherit, ui->delaySpinBox, device->delay, &NetworkPortItem::delay);
    const int result = exec();
    // This is cleared after the run, so a later handler call yields 0 instead of reading a port
    // that is no longer being edited.
    port = nullptr;
    if (result != Accepted)
        return Rejected;
    device->set_retries(chosenValue(ui->retriesInherit, ui->retriesSpinBox, device->retries));
    device->set_delay(chosenValue(ui->delayInherit, ui->delaySpinBox, device->delay));
    return Accepted;
}

void NetworkDevicePropertiesDialog::lockWhileInherited(QCheckBox* inherit, QSpinBox* box, PortValue portValue)
{
    connect(inherit, &QCheckBox::stateChanged, this, [this, box, portValue](int state) {
        const bool inherited = state == Qt::Checked;
        box->setReadOnly(inherited);
        if (inherited)
            box->setValue(inheritedValue(portValue));
    });
}

void NetworkDevicePropertiesDialog::showOwnOrInherited(QCheckBox* inherit, QSpinBox* box, int own,
                                                       PortValue portValue)
{
    const bool inherited = own < 0;
    inherit->setChecked(inherited);
    box->setReadOnly(inherited);
    // The box clamps to its range, and what it shows is what OK stores.
    box->setValue(inherited ? inheritedValue(portValue) : own);
}

int NetworkDevicePropertiesDialog::inheritedValue(PortValue portValue) const
{
    // Reads the port field named by the member pointer: &NetworkPortItem::retries gives
    // port->retries, which is 5 on a new port. With no port it gives 0.
    return port != nullptr ? port->*portValue : 0;
}

// Any negative value means inherited, so an inheriting device keeps the one it has.
int NetworkDevicePropertiesDialog::chosenValue(const QCheckBox* inherit, const QSpinBox* box, int own)
{
    // For example, with the box checked an own value of -3 stays -3 and an own value of 7 becomes
    // -1; unchecked, the spin box's value is stored.
    if (inherit->isChecked())
        return own < 0 ? own : -1;
    return box->value();
}

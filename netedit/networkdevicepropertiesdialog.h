#pragma once

#include "networkdeviceitem.h"
#include "networkportitem.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;
class Ui_NetworkDevicePropertiesDialog;

// Edits a device's own retries and delay, or lets it inherit them from its port; the values
// reach the device only when the user accepts, as the spin boxes show them.
class NetworkDevicePropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NetworkDevicePropertiesDialog(QWidget* parent);
    ~NetworkDevicePropertiesDialog() override;

    using QDialog::exec;
    // Runs the dialog on device; Rejected without a window for a null device.
    int exec(NetworkDeviceItem* device);

private:
    using PortValue = int NetworkPortItem::*;

    void lockWhileInherited(QCheckBox* inherit, QSpinBox* box, PortValue portValue);
    void showOwnOrInherited(QCheckBox* inherit, QSpinBox* box, int own, PortValue portValue);
    int inheritedValue(PortValue portValue) const;
    static int chosenValue(const QCheckBox* inherit, const QSpinBox* box, int own);

    Ui_NetworkDevicePropertiesDialog* ui;
    // The port of the device being edited, for the inherited values.
    const NetworkPortItem* port;
};

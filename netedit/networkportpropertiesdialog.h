#pragma once

#include "networkportitem.h"

#include <QDialog>

class QAbstractButton;
class Ui_NetworkPortPropertiesDialog;

// Edits a port's type, master identifier, retries and delay; the values reach the port only
// when the user accepts, as the spin boxes show them.
class NetworkPortPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NetworkPortPropertiesDialog(QWidget* parent);
    ~NetworkPortPropertiesDialog() override;

    using QDialog::exec;
    // Runs the dialog on port; Rejected without a window for a null port.
    int exec(NetworkPortItem* port);

    // Shows or hides the master identifier, retries and delay rows.
    void showPropertyFields(bool visible);

private:
    void checkTypeButton(NetworkPortItem::port_type_t type);
    NetworkPortItem::port_type_t chosenType(NetworkPortItem::port_type_t before) const;
    void showWhenChecked(QAbstractButton* button, bool visible);

    Ui_NetworkPortPropertiesDialog* ui;
};

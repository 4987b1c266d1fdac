#pragma once

#include <QWizard>

class NetworkPortItem;
class QLabel;
class QLineEdit;
class QWizardPage;

// Collects the submaster identifier of a new device under a port and shows the device's
// address on a closing summary; whether it is acceptable is decided by whoever runs the wizard.
class NewNetworkDeviceWizard : public QWizard
{
    Q_OBJECT
public:
    NewNetworkDeviceWizard(QWidget* parent, NetworkPortItem* port);

    // The typed identifier; 0 when empty or beyond the int range.
    int submasterId() const;

private:
    QWizardPage* createSubmasterIdPage();
    QWizardPage* createConclusionPage();
    void showAddress(const QString& typed);

    // Only read, for its master identifier.
    NetworkPortItem* port;
    QLineEdit* submasterIdEdit;
    QLabel* deviceAddressValue;
};

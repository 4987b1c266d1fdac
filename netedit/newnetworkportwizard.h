#pragma once

#include "networkportitem.h"

#include <QWizard>

class QLabel;
class QLineEdit;
class QRadioButton;
class QWizardPage;

// Collects the name, network type and master identifier of a new port and mirrors them on a
// closing summary; whether they are acceptable is decided by whoever runs the wizard.
class NewNetworkPortWizard : public QWizard
{
    Q_OBJECT
public:
    explicit NewNetworkPortWizard(QWidget* parent);

    // The name exactly as typed, blanks included; may be empty.
    QString portname() const;
    NetworkPortItem::port_type_t device_type() const;
    // The typed master identifier whatever the type; 0 when empty or beyond the int range.
    int masterId() const;

private:
    void nameMembers();
    QWizardPage* createNetworkNamePage();
    QWizardPage* createNetworkTypePage();
    QWizardPage* createConclusionPage();
    void showTypeWhenChecked(QRadioButton* button, bool withMasterId);
    void showMasterId(bool visible);

    QLineEdit* portNameEdit;
    QRadioButton* unusedButton;
    QRadioButton* localNCBButton;
    QRadioButton* lrrButton;
    QLineEdit* masterIdEdit;
    QLabel* portNameValue;
    QLabel* networkTypeValue;
    QLabel* typePageMasterIdCaption;
    QLabel* summaryMasterIdCaption;
    QLabel* masterIdValue;
};

// What the operator does in the network editor's window, through its wizards and dialogs.
#pragma once

#include "editorfixture.h"
#include "networkportpropertiesdialog.h"
#include "newnetworkdevicewizard.h"
#include "newnetworkportwizard.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>

inline void addPortByWizard(MainWindow& window, const QString& name, const QString& masterId)
{
    ModalAnswerer::onNext<NewNetworkPortWizard>([=](NewNetworkPortWizard* wizard) {
        QTest::keyClicks(wizard->findChild<QLineEdit*>("portNameEdit"), name);
        wizard->next();
        wizard->findChild<QRadioButton*>("lrrButton")->setChecked(true);
        QTest::keyClicks(wizard->findChild<QLineEdit*>("masterIdEdit"), masterId);
        wizard->next();
        wizard->accept();
    });
    actionOf(window, "actionAdd_Port")->trigger();
}

// Adds a device to the selected port.
inline void addDeviceByWizard(MainWindow& window, const QString& submasterId)
{
    ModalAnswerer::onNext<NewNetworkDeviceWizard>([=](NewNetworkDeviceWizard* wizard) {
        QTest::keyClicks(wizard->findChild<QLineEdit*>("submasterIdEdit"), submasterId);
        wizard->next();
        wizard->accept();
    });
    press(window, "addButton");
}

// Edits the selected port into a radio network, leaving its values as the dialog shows them.
inline void makeRadioNetworkInDialog(MainWindow& window)
{
    ModalAnswerer::onNext<NetworkPortPropertiesDialog>([](NetworkPortPropertiesDialog* dialog) {
        dialog->findChild<QRadioButton*>("lrrRadioButton")->setChecked(true);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    press(window, "editButton");
}

/*
 * Builds a two-page wizard: one page has a line edit that accepts only digits, and a closing page
 * shows the device address "master.submaster". The edit and the address label are created with the
 * wizard and placed on their pages later, which makes the pages their parents. Typing into the
 * edit updates the address at once, using the port's master identifier.
 */
#include "newnetworkdevicewizard.h"

#include "networkportitem.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QWizardPage>

NewNetworkDeviceWizard::NewNetworkDeviceWizard(QWidget* parent, NetworkPortItem* port)
    : QWizard(parent)
    , port(port)
    , submasterIdEdit(new QLineEdit)
    , deviceAddressValue(new QLabel)
{
    submasterIdEdit->setObjectName(QStringLiteral("submasterIdEdit"));
    deviceAddressValue->setObjectName(QStringLiteral("deviceAddressValue"));
    // The validator matches the whole text, so signs and blanks are refused; an empty field is
    // still allowed while editing.
    submasterIdEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+")), submasterIdEdit));
    // The summary follows what the user types, not what the field starts with.
    connect(submasterIdEdit, &QLineEdit::textEdited, this, &NewNetworkDeviceWizard::showAddress);
    addPage(createSubmasterIdPage());
    addPage(createConclusionPage());
    setWindowTitle(tr("New Network Device Wizard"));
}

int NewNetworkDeviceWizard::submasterId() const
{
    // Leading zeros are dropped: "0012" gives 12.
    return submasterIdEdit->text().toInt();
}

QWizardPage* NewNetworkDeviceWizard::createSubmasterIdPage()
{
    auto* page = new QWizardPage;
    page->setTitle(tr("Choose submaster ID"));
    auto* layout = new QFormLayout(page);
    layout->addRow(tr("Submaster ID:"), submasterIdEdit);
    return page;
}

QWizardPage* NewNetworkDeviceWizard::createConclusionPage()
{
    auto* page = new QWizardPage;
    page->setTitle(QStringLiteral("Conclusion"));
    auto* sentence = new QLabel(tr("You have now successfully configured a new device."));
    sentence->setWordWrap(true);
    auto* summary = new QGridLayout;
    summary->addWidget(new QLabel(tr("Submaster ID:")), 0, 0);
    // The label made in the constructor is laid out here and so becomes a child of this page.
    summary->addWidget(deviceAddressValue, 0, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sentence);
    layout->addLayout(summary);
    return page;
}

void NewNetworkDeviceWizard::showAddress(const QString& typed)
{
    // With no port the master part is 0. For example, master 3 and typed "12" show "3.12", and an
    // emptied field shows "3.".
    const int masterId = port != nullptr ? port->master_id : 0;
    deviceAddressValue->setText(QStringLiteral("%1.%2").arg(QString::number(masterId), typed));
}

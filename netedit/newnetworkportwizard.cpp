/*
 * Builds a three-page wizard: a port name, a network type chosen by radio buttons with an optional
 * master identifier, and a closing summary that mirrors the entries as they are typed. All widgets
 * are created in the member initialisers so the constructor can wire them before any page exists.
 * The type buttons update the summary's type label and show the master identifier rows only for
 * the radio-network type. The accessors read the widgets directly, so their results follow the
 * current state of the form.
 */
#include "newnetworkportwizard.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QWizardPage>

NewNetworkPortWizard::NewNetworkPortWizard(QWidget* parent)
    : QWizard(parent)
    , portNameEdit(new QLineEdit)
    , unusedButton(new QRadioButton(QObject::tr("Not used")))
    , localNCBButton(new QRadioButton(QObject::tr("Local NCB")))
    , lrrButton(new QRadioButton(QObject::tr("LRR Network")))
    , masterIdEdit(new QLineEdit)
    , portNameValue(new QLabel)
    , networkTypeValue(new QLabel)
    , typePageMasterIdCaption(new QLabel(QObject::tr("Master ID:")))
    , summaryMasterIdCaption(new QLabel(QObject::tr("Master ID:")))
    , masterIdValue(new QLabel)
{
    // Object names let each widget be found by name, for example with findChild.
    nameMembers();
    masterIdEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+")), masterIdEdit));
    // The summary follows what the user types, not what a field starts with.
    connect(portNameEdit, &QLineEdit::textEdited, portNameValue, &QLabel::setText);
    connect(masterIdEdit, &QLineEdit::textEdited, masterIdValue, &QLabel::setText);
    // These connections must exist before createNetworkTypePage checks the direct button: that
    // check fires its handler, which sets the summary's type to "Local NCB" and hides the master
    // identifier rows from the start.
    showTypeWhenChecked(unusedButton, false);
    showTypeWhenChecked(localNCBButton, false);
    showTypeWhenChecked(lrrButton, true);

    // Pages appear in the order they are added: name, type, conclusion.
    addPage(createNetworkNamePage());
    addPage(createNetworkTypePage());
    addPage(createConclusionPage());
    setWindowTitle(tr("New Network Port Wizard"));
}

void NewNetworkPortWizard::nameMembers()
{
    portNameEdit->setObjectName(QStringLiteral("portNameEdit"));
    unusedButton->setObjectName(QStringLiteral("unusedButton"));
    localNCBButton->setObjectName(QStringLiteral("localNCBButton"));
    lrrButton->setObjectName(QStringLiteral("lrrButton"));
    masterIdEdit->setObjectName(QStringLiteral("masterIdEdit"));
    portNameValue->setObjectName(QStringLiteral("portNameValue"));
    networkTypeValue->setObjectName(QStringLiteral("networkTypeValue"));
    typePageMasterIdCaption->setObjectName(QStringLiteral("typePageMasterIdCaption"));
    summaryMasterIdCaption->setObjectName(QStringLiteral("summaryMasterIdCaption"));
    masterIdValue->setObjectName(QStringLiteral("masterIdValue"));
}

QString NewNetworkPortWizard::portname() const
{
    return portNameEdit->text();
}

NetworkPortItem::port_type_t NewNetworkPortWizard::device_type() const
{
    // If no button were checked the result would be radio network. In practice the direct button
    // starts checked, so it is the default.
    if (unusedButton->isChecked())
        return NetworkPortItem::NOT_USED;
    if (localNCBButton->isChecked())
        return NetworkPortItem::DIRECT;
    return NetworkPortItem::LRR_NETWORK;
}

int NewNetworkPortWizard::masterId() const
{
    // An empty field or a value beyond the int range gives 0; leading zeros are dropped, so "007"
    // gives 7.
    return masterIdEdit->text().toInt();
}

QWizardPage* NewNetworkPortWizard::createNetworkNamePage()
{
    auto* page = new QWizardPage;
    page->setTitle(tr("Choose port name"));
    auto* layout = new QFormLayout(page);
    layout->addRow(tr("Port name:"), portNameEdit);
    return page;
}

QWizardPage* NewNetworkPortWizard::createNetworkTypePage()
{
    auto* page = new QWizardPage;
    page->setTitle(tr("Choose network type"));
    auto* layout = new QVBoxLayout(page);
    // The three buttons share one parent, so as radio buttons they exclude one another.
    layout->addWidget(unusedButton);
    layout->addWidget(localNCBButton);
    layout->addWidget(lrrButton);
    auto* masterIdRow = new QFormLayout;
    masterIdRow->addRow(typePageMasterIdCaption, masterIdEdit);
    layout->addLayout(masterIdRow);
    // This comes last so the buttons are already on the page; toggling it runs the constructor's
    // handler.
    localNCBButton->setChecked(true);
    return page;
}

QWizardPage* NewNetworkPortWizard::createConclusionPage()
{
    auto* page = new QWizardPage;
    page->setTitle(QStringLiteral("Conclusion"));
    auto* sentence = new QLabel(QStringLiteral("You have now successfully configured a new network. Have joy!"));
    sentence->setWordWrap(true);
    auto* summary = new QGridLayout;
    summary->addWidget(new QLabel(QStringLiteral("Port name:")), 0, 0);
    summary->addWidget(portNameValue, 0, 1);
    summary->addWidget(new QLabel(QStringLiteral("Network type:")), 1, 0);
    summary->addWidget(networkTypeValue, 1, 1);
    // The caption and value are kept as members so that showMasterId can hide this summary row
    // too.
    summary->addWidget(summaryMasterIdCaption, 2, 0);
    summary->addWidget(masterIdValue, 2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sentence);
    layout->addLayout(summary);
    return page;
}

void NewNetworkPortWizard::showTypeWhenChecked(QRadioButton* button, bool withMasterId)
{
    connect(button, &QRadioButton::toggled, this, [this, button, withMasterId](bool checked) {
        if (!checked)
            return;
        // The summary shows the button's own label, so it follows the button's translation.
        networkTypeValue->setText(button->text());
        showMasterId(withMasterId);
    });
}

void NewNetworkPortWizard::showMasterId(bool visible)
{
    // Hides or shows both pages' master identifier rows together, so the summary never lists a
    // value that the type page hides.
    typePageMasterIdCaption->setVisible(visible);
    summaryMasterIdCaption->setVisible(visible);
    masterIdEdit->setVisible(visible);
    masterIdValue->setVisible(visible);
}

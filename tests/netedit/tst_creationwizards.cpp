/*
 * Drives the port and device creation wizards to Finish by real clicks and typing, and checks what
 * they return and what their labels show. runToFinish walks the page ids from the start page to
 * the last, checking the current page, letting the test act, then pressing Next or Finish, all
 * inside exec() through runModal. Data rows cover the port name, type and master identifier input,
 * which type choices show the master identifier row, and the device address formed from the port's
 * master id and the typed submaster id.
 */
#include "modaldriver.h"
#include "namedchild.h"
#include "newnetworkdevicewizard.h"
#include "newnetworkportwizard.h"
#include "treefixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

Q_DECLARE_METATYPE(NetworkPortItem::port_type_t)

namespace {

void pressWizardButton(QWizard& wizard, QWizard::WizardButton which)
{
    QTest::mouseClick(wizard.button(which), Qt::LeftButton);
}

// Runs the wizard; act runs on each page in turn (by page id), then Next or, on the last page,
// Finish is pressed.
int runToFinish(QWizard& wizard, const std::function<void(int page)>& act)
{
    // The walk assumes page ids run one after another from startId() to the last id; a gap would
    // trip the QCOMPARE on currentId().
    return runModal(wizard, [] {}, [&wizard, act] {
        const int last = wizard.pageIds().last();
        for (int page = wizard.startId(); page <= last; ++page) {
            // On a mismatch QCOMPARE returns from this lambda, skipping the remaining pages and
            // the reject below.
            QCOMPARE(wizard.currentId(), page);
            act(page);
            pressWizardButton(wizard, page == last ? QWizard::FinishButton : QWizard::NextButton);
        }
        // Where Finish left the wizard open, reject() makes exec() return Rejected, which the
        // tests' Accepted check then reports.
        if (wizard.isVisible())
            wizard.reject();
    }, [&wizard] { return wizard.exec(); });
}

// The master identifier's caption and value on the type page and on the summary page; all four
// show or hide together.
const char* const masterIdWidgets[] = {"typePageMasterIdCaption", "masterIdEdit", "summaryMasterIdCaption",
                                       "masterIdValue"};

} // namespace

class TestCreationWizards : public QObject
{
    Q_OBJECT

private slots:
    void portWizardPages();
    void untouchedPortWizard();
    void portWizardAnswers_data();
    void portWizardAnswers();
    void typeButtonsShowMasterIdRow_data();
    void typeButtonsShowMasterIdRow();
    void deviceWizard_data();
    void deviceWizard();
};

void TestCreationWizards::portWizardPages()
{
    NewNetworkPortWizard wizard(nullptr);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("New Network Port Wizard"));
    QStringList titles;
    for (int id : wizard.pageIds())
        titles << wizard.page(id)->title();
    QCOMPARE(titles, QStringList({"Choose port name", "Choose network type", "Conclusion"}));
}

void TestCreationWizards::untouchedPortWizard()
{
    NewNetworkPortWizard wizard(nullptr);
    const int result = runToFinish(wizard, [&wizard](int page) {
        if (page == 1) {
            // Untouched, the wizard starts on Local NCB with the master identifier field hidden.
            QVERIFY(child<QRadioButton>(wizard, "localNCBButton")->isChecked());
            QVERIFY(!child<QLineEdit>(wizard, "masterIdEdit")->isVisible());
        }
    });

    QCOMPARE(result, int(QDialog::Accepted));
    // Nothing typed gives an empty name, DIRECT and master id 0; of the summary labels only the
    // type has text.
    QCOMPARE(wizard.portname(), QString());
    QCOMPARE(wizard.device_type(), NetworkPortItem::DIRECT);
    QCOMPARE(wizard.masterId(), 0);
    QCOMPARE(child<QLabel>(wizard, "portNameValue")->text(), QString());
    QCOMPARE(child<QLabel>(wizard, "networkTypeValue")->text(), QStringLiteral("Local NCB"));
    QCOMPARE(child<QLabel>(wizard, "masterIdValue")->text(), QString());
}

void TestCreationWizards::portWizardAnswers_data()
{
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("typedMasterId");
    QTest::addColumn<QString>("typeButton");
    QTest::addColumn<NetworkPortItem::port_type_t>("type");
    QTest::addColumn<QString>("masterIdText");
    QTest::addColumn<int>("masterId");
    QTest::addColumn<QString>("typeText");

    // The master identifier is typed while "LRR Network" is chosen, then typeButton is chosen.
    QTest::newRow("radio network") << " COM7 " << "12" << "lrrButton" << NetworkPortItem::LRR_NETWORK << "12" << 12
                                   << "LRR Network";
    // The field keeps only digits: "-1a2+b3 " leaves "123", read as 123.
    QTest::newRow("letters and signs refused") << "COM7" << "-1a2+b3 " << "lrrButton" << NetworkPortItem::LRR_NETWORK
                                               << "123" << 123 << "LRR Network";
    // Eleven digits stay in the field and summary, but do not fit an int, so masterId() gives 0.
    QTest::newRow("digits beyond the int range") << "COM7" << "99999999999" << "lrrButton"
                                                 << NetworkPortItem::LRR_NETWORK << "99999999999" << 0 << "LRR Network";
    // An identifier typed under LRR Network stays in the field and in masterId() after switching
    // to Not used.
    QTest::newRow("identifier kept for another type") << "COM2" << "42" << "unusedButton" << NetworkPortItem::NOT_USED
                                                      << "42" << 42 << "Not used";
    // With nothing typed the LRR button is never clicked; the name "auto" is kept as typed.
    QTest::newRow("direct") << "auto" << "" << "localNCBButton" << NetworkPortItem::DIRECT << "" << 0 << "Local NCB";
}

void TestCreationWizards::portWizardAnswers()
{
    QFETCH(QString, typedName);
    QFETCH(QString, typedMasterId);
    QFETCH(QString, typeButton);
    QFETCH(NetworkPortItem::port_type_t, type);
    QFETCH(QString, masterIdText);
    QFETCH(int, masterId);
    QFETCH(QString, typeText);

    NewNetworkPortWizard wizard(nullptr);
    const int result = runToFinish(wizard, [&](int page) {
        if (page == 0)
            QTest::keyClicks(child<QLineEdit>(wizard, "portNameEdit"), typedName);
        if (page != 1)
            return;
        if (!typedMasterId.isEmpty()) {
            // LRR Network is chosen before typing because the identifier field is hidden under
            // other types; typeButton is clicked only afterwards.
            clickIndicator(child<QRadioButton>(wizard, "lrrButton"));
            QTest::keyClicks(child<QLineEdit>(wizard, "masterIdEdit"), typedMasterId);
        }
        clickIndicator(wizard.findChild<QRadioButton*>(typeButton));
    });

    QCOMPARE(result, int(QDialog::Accepted));
    // The name comes back exactly as typed, as the " COM7 " row shows with its spaces.
    QCOMPARE(wizard.portname(), typedName);
    QCOMPARE(wizard.device_type(), type);
    // The summary label mirrors the field's text, not masterId(), hence digits beside an id of 0
    // in the out-of-range row.
    QCOMPARE(child<QLineEdit>(wizard, "masterIdEdit")->text(), masterIdText);
    QCOMPARE(wizard.masterId(), masterId);
    QCOMPARE(child<QLabel>(wizard, "portNameValue")->text(), typedName);
    QCOMPARE(child<QLabel>(wizard, "networkTypeValue")->text(), typeText);
    QCOMPARE(child<QLabel>(wizard, "masterIdValue")->text(), masterIdText);
}

void TestCreationWizards::typeButtonsShowMasterIdRow_data()
{
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("typeText");

    QTest::newRow("radio network") << QStringList{"lrrButton"} << true << "LRR Network";
    QTest::newRow("then not used") << QStringList{"lrrButton", "unusedButton"} << false << "Not used";
    QTest::newRow("then direct again") << QStringList{"lrrButton", "localNCBButton"} << false << "Local NCB";
    QTest::newRow("not used, then radio network") << QStringList{"unusedButton", "lrrButton"} << true << "LRR Network";
}

void TestCreationWizards::typeButtonsShowMasterIdRow()
{
    QFETCH(QStringList, clicked);
    QFETCH(bool, shown);
    QFETCH(QString, typeText);

    NewNetworkPortWizard wizard(nullptr);
    runToFinish(wizard, [&](int page) {
        if (page == 1) {
            // Each listed button is clicked in turn; visibility must follow the last choice, and
            // the summary page must agree.
            for (const QString& button : clicked)
                clickIndicator(wizard.findChild<QRadioButton*>(button));
            QCOMPARE(child<QLabel>(wizard, "typePageMasterIdCaption")->isVisible(), shown);
            QCOMPARE(child<QLineEdit>(wizard, "masterIdEdit")->isVisible(), shown);
        }
        if (page == 2) {
            QCOMPARE(child<QLabel>(wizard, "summaryMasterIdCaption")->isVisible(), shown);
            QCOMPARE(child<QLabel>(wizard, "masterIdValue")->isVisible(), shown);
            QCOMPARE(child<QLabel>(wizard, "networkTypeValue")->text(), typeText);
        }
    });
    // After the wizard closes every child reports isVisible() false, so isHidden() checks each
    // widget's own hidden flag.
    for (const char* name : masterIdWidgets)
        QCOMPARE(child<QWidget>(wizard, name)->isHidden(), !shown);
}

void TestCreationWizards::deviceWizard_data()
{
    QTest::addColumn<int>("portMasterId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("submasterId");

    // The address is the port's master id, a dot and the field's text; nothing typed gives an
    // empty address and id 0.
    QTest::newRow("untouched") << 7 << "" << "" << 0;
    QTest::newRow("typed identifier") << 7 << "12" << "7.12" << 12;
    // Leading zeros stay in the address, "255.007", while submasterId() is 7.
    QTest::newRow("leading zeros as typed") << 255 << "007" << "255.007" << 7;
    // "1x2 -" keeps only "12", so port 3 gives "3.12".
    QTest::newRow("letters refused") << 3 << "1x2 -" << "3.12" << 12;
    // Out of the int range the address keeps every digit but the id falls to 0.
    QTest::newRow("digits beyond the int range") << 7 << "99999999999" << "7.99999999999" << 0;
}

void TestCreationWizards::deviceWizard()
{
    QFETCH(int, portMasterId);
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QFETCH(int, submasterId);

    QTreeWidget tree;
    NetworkPortItem* port = addPort(tree, QStringLiteral("COM5"), NetworkPortItem::LRR_NETWORK, portMasterId);
    NewNetworkDeviceWizard wizard(nullptr, port);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("New Network Device Wizard"));
    const int result = runToFinish(wizard, [&](int page) {
        if (page == 0) {
            QCOMPARE(wizard.page(page)->title(), QStringLiteral("Choose submaster ID"));
            QTest::keyClicks(child<QLineEdit>(wizard, "submasterIdEdit"), typed);
        } else {
            QCOMPARE(wizard.page(page)->title(), QStringLiteral("Conclusion"));
        }
    });

    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(child<QLabel>(wizard, "deviceAddressValue")->text(), address);
    QCOMPARE(wizard.submasterId(), submasterId);
    // Finishing only collects answers: the port still has no device.
    QCOMPARE(port->childCount(), 0);
}

QTEST_MAIN(TestCreationWizards)
#include "tst_creationwizards.moc"

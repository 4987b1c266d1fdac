/*
 * Tests the port and device property dialogs by building an item in a bare tree widget and opening
 * the dialog on it. While the dialog is modal, each test reads or drives the named child widgets,
 * then ends the dialog with Ok or Cancel and checks what the item holds. The port tests cover the
 * checked type button, which value rows are visible, how the spin boxes clamp stored and typed
 * values, and that Cancel leaves the item as it was. The device tests cover the Inherit check
 * boxes, which lock a spin box to the port's value and store -1 for that field. A last test opens
 * both dialogs on null items.
 */
#include "modaldriver.h"
#include "namedchild.h"
#include "networkdevicepropertiesdialog.h"
#include "networkportpropertiesdialog.h"
#include "treefixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

// QTest::addColumn and QFETCH need the enum registered as a metatype before it can be a data
// column.
Q_DECLARE_METATYPE(NetworkPortItem::port_type_t)

namespace {

// These are the label and spin box names of the three value rows, in form order. visibleRows keeps
// this order, so a fully shown form compares equal to the whole list.
const QStringList valueRows{"masterIdLabel", "masterIdSpinBox", "retriesLabel",
                            "retriesSpinBox", "delayLabel",     "delaySpinBox"};

void click(QDialog& dialog, const QString& name)
{
    // The click goes to the button's indicator rather than to the whole widget, so it acts as a
    // user click would.
    clickIndicator(child<QAbstractButton>(dialog, name));
}

// The names of the value rows that are visible, in form order.
QStringList visibleRows(QDialog& dialog)
{
    // The result is built by filtering valueRows, so it is always a subsequence of it in the same
    // order.
    QStringList visible;
    for (const QString& name : valueRows) {
        if (child<QWidget>(dialog, name)->isVisible())
            visible << name;
    }
    return visible;
}

QString checkedTypeButton(QDialog& dialog)
{
    // The first checked button wins. When the type matches none of the three, as with type 7 in
    // the data, the empty string comes back.
    for (const char* name : {"unusedRadioButton", "localNCBRadioButton", "lrrRadioButton"}) {
        if (child<QRadioButton>(dialog, QLatin1String(name))->isChecked())
            return QLatin1String(name);
    }
    // Reached only when no type button is checked.
    return QString();
}

// Builds a single port named COM3 with the given type and master id, then sets retries and delay
// on it directly, so values outside the dialog's ranges can be stored.
struct PortFixture
{
    // This member is declared before port because members initialise in declaration order, and
    // port's initialiser adds the port to this tree.
    QTreeWidget tree;
    NetworkPortItem* port;

    PortFixture(NetworkPortItem::port_type_t type, int masterId, int retries, int delay)
        : port(addPort(tree, QStringLiteral("COM3"), type, masterId))
    {
        // These setters take the values as given; the dialog's spin boxes do any clamping later.
        port->set_retries(retries);
        port->set_delay(delay);
    }
};

// Builds port COM5 as a radio network port with master id 7, and device 12 under it, so the device
// dialog's title reads [7.12]. -1 as the device's own retries or delay means the value is
// inherited from the port.
struct DeviceFixture
{
    QTreeWidget tree;
    // port must be declared before device, because device's initialiser passes it to addDevice.
    NetworkPortItem* port;
    NetworkDeviceItem* device;

    DeviceFixture(int ownRetries, int ownDelay, int portRetries, int portDelay)
        : port(addPort(tree, QStringLiteral("COM5"), NetworkPortItem::LRR_NETWORK, 7))
        , device(addDevice(port, 12, ownRetries, ownDelay))
    {
        // The port's values are set after the device exists, and update_row is called last so the
        // device row is refreshed once they are in place.
        port->set_retries(portRetries);
        port->set_delay(portDelay);
        device->update_row();
    }
};

} // namespace

// Each test opens its dialog through runModal, which is given the checks to run while the dialog
// is open, the button that closes it and the call that opens it.
class TestPropertyDialogs : public QObject
{
    Q_OBJECT

private slots:
    void portDialogShowsPort_data();
    void portDialogShowsPort();
    void choosingTypeShowsOrHidesRows();
    void untouchedPortOkStoresWhatIsShown_data();
    void untouchedPortOkStoresWhatIsShown();
    void portOkStoresEdits_data();
    void portOkStoresEdits();
    void hiddenRowsAreStoredToo();
    void cancelledPortEditChangesNothing();

    void deviceDialogShowsDevice_data();
    void deviceDialogShowsDevice();
    void untouchedDeviceOkStoresWhatIsShown_data();
    void untouchedDeviceOkStoresWhatIsShown();
    void deviceOkStoresEdits_data();
    void deviceOkStoresEdits();
    void inheritLocksPortValue();
    void cancelledDeviceEditChangesNothing();

    void nullItemIsRejectedWithoutWindow();
};

void TestPropertyDialogs::portDialogShowsPort_data()
{
    // Each row gives a port's stored type and values, the button expected to be checked, whether
    // the value rows show, and the master, retries and delay the boxes display.
    QTest::addColumn<NetworkPortItem::port_type_t>("type");
    QTest::addColumn<int>("masterId");
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("rowsShown");
    QTest::addColumn<QList<int>>("shown");

    // The rows stay hidden for a direct port, but master 0 still displays as 1, which is the box's
    // minimum.
    QTest::newRow("direct") << NetworkPortItem::DIRECT << 0 << 5 << 5000 << "localNCBRadioButton" << false
                            << QList<int>{1, 5, 5000};
    QTest::newRow("not used") << NetworkPortItem::NOT_USED << 3 << 2 << 100 << "unusedRadioButton" << false
                              << QList<int>{3, 2, 100};
    QTest::newRow("radio network") << NetworkPortItem::LRR_NETWORK << 7 << 5 << 5000 << "lrrRadioButton" << true
                                   << QList<int>{7, 5, 5000};
    // Values past the limits display clamped: master 300 shows as 255, retries 150 as 99 and delay
    // 20000 as 10000.
    QTest::newRow("values beyond the ranges") << NetworkPortItem::LRR_NETWORK << 300 << 150 << 20000
                                              << "lrrRadioButton" << true << QList<int>{255, 99, 10000};
    // Values below the limits clamp upward: master -2 shows as 1, and retries -1 and delay -1 both
    // show as 0.
    QTest::newRow("values below the ranges") << NetworkPortItem::LRR_NETWORK << -2 << -1 << -1 << "lrrRadioButton"
                                             << true << QList<int>{1, 0, 0};
    // Type 7 matches no radio button, so no button is checked, yet the value rows still show.
    QTest::newRow("type no button names") << NetworkPortItem::port_type_t(7) << 1 << 5 << 5000 << "" << true
                                          << QList<int>{1, 5, 5000};
}

void TestPropertyDialogs::portDialogShowsPort()
{
    QFETCH(NetworkPortItem::port_type_t, type);
    QFETCH(int, masterId);
    QFETCH(int, retries);
    QFETCH(int, delay);
    QFETCH(QString, checked);
    QFETCH(bool, rowsShown);
    QFETCH(QList<int>, shown);

    // The port is built first, since the dialog reads its values only when exec is called on it.
    PortFixture fixture(type, masterId, retries, delay);
    NetworkPortPropertiesDialog dialog(nullptr);
    // The checks run while the dialog is open. Cancel then ends it, so the item is left unchanged.
    const int result = runModal(dialog, [&] {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Network Port Properties [COM3]"));
        QCOMPARE(checkedTypeButton(dialog), checked);
        // For a type that hides the rows, none of the six widgets may be visible, labels included.
        QCOMPARE(visibleRows(dialog), rowsShown ? valueRows : QStringList());
        QCOMPARE(child<QSpinBox>(dialog, "masterIdSpinBox")->value(), shown.at(0));
        QCOMPARE(child<QSpinBox>(dialog, "retriesSpinBox")->value(), shown.at(1));
        QCOMPARE(child<QSpinBox>(dialog, "delaySpinBox")->value(), shown.at(2));
    }, QDialogButtonBox::Cancel, [&] { return dialog.exec(fixture.port); });
    QCOMPARE(result, int(QDialog::Rejected));
}

void TestPropertyDialogs::choosingTypeShowsOrHidesRows()
{
    // The port starts as direct, so the value rows begin hidden and the first check holds.
    PortFixture fixture(NetworkPortItem::DIRECT, 0, 5, 5000);
    NetworkPortPropertiesDialog dialog(nullptr);
    runModal(dialog, [&] {
        QVERIFY(visibleRows(dialog).isEmpty());
        // Only the radio network button shows the rows. The not used and direct buttons both hide
        // them again.
        click(dialog, "lrrRadioButton");
        QCOMPARE(visibleRows(dialog), valueRows);
        click(dialog, "unusedRadioButton");
        QVERIFY(visibleRows(dialog).isEmpty());
        click(dialog, "lrrRadioButton");
        // Clicking radio network first means the direct click must hide rows that are currently
        // shown.
        click(dialog, "localNCBRadioButton");
        QVERIFY(visibleRows(dialog).isEmpty());
        QCOMPARE(checkedTypeButton(dialog), QStringLiteral("localNCBRadioButton"));
    }, QDialogButtonBox::Cancel, [&] { return dialog.exec(fixture.port); });
}

// Values the boxes show as they are come back unchanged; values they clamp come back clamped.
void TestPropertyDialogs::untouchedPortOkStoresWhatIsShown_data()
{
    QTest::addColumn<NetworkPortItem::port_type_t>("type");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("stored");

    // With Ok and no edits, master 0 comes back as 1, because what is stored is the spin box's
    // clamped value even while its row is hidden.
    QTest::newRow("direct with master 0") << NetworkPortItem::DIRECT << QList<int>{0, 5, 5000}
                                          << QList<int>{1, 5, 5000};
    QTest::newRow("not used with master 0") << NetworkPortItem::NOT_USED << QList<int>{0, 5, 5000}
                                            << QList<int>{1, 5, 5000};
    QTest::newRow("radio network in range") << NetworkPortItem::LRR_NETWORK << QList<int>{9, 3, 700}
                                            << QList<int>{9, 3, 700};
    // Going through the dialog normalises the stored values: 0, 150 and 20000 are stored as 1, 99
    // and 10000.
    QTest::newRow("radio network beyond ranges") << NetworkPortItem::LRR_NETWORK << QList<int>{0, 150, 20000}
                                                 << QList<int>{1, 99, 10000};
    QTest::newRow("negative values") << NetworkPortItem::LRR_NETWORK << QList<int>{-1, -3, -100}
                                     << QList<int>{1, 0, 0};
    // An unknown type survives Ok unchanged, because no radio button was clicked to replace it.
    QTest::newRow("type no button names") << NetworkPortItem::port_type_t(7) << QList<int>{4, 5, 5000}
                                          << QList<int>{4, 5, 5000};
}

void TestPropertyDialogs::untouchedPortOkStoresWhatIsShown()
{
    QFETCH(NetworkPortItem::port_type_t, type);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, stored);

    PortFixture fixture(type, values.at(0), values.at(1), values.at(2));
    NetworkPortPropertiesDialog dialog(nullptr);
    const int result = runModal(dialog, [] {}, QDialogButtonBox::Ok, [&] { return dialog.exec(fixture.port); });

    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(fixture.port->port_type, type);
    QCOMPARE(QList<int>({fixture.port->master_id, fixture.port->retries, fixture.port->delay}), stored);
}

void TestPropertyDialogs::portOkStoresEdits_data()
{
    QTest::addColumn<NetworkPortItem::port_type_t>("type");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<NetworkPortItem::port_type_t>("storedType");
    QTest::addColumn<QList<int>>("stored");

    // Each row gives the starting type, the button to click ("" clicks none) and the text to type
    // into each box ("" leaves that box alone). The port always starts from master 0, retries 150
    // and delay 20000.
    QTest::newRow("direct becomes radio network")
        << NetworkPortItem::DIRECT << "lrrRadioButton" << QStringList{"12", "3", "700"}
        << NetworkPortItem::LRR_NETWORK << QList<int>{12, 3, 700};
    // Untouched boxes keep their clamped display, so 0, 150 and 20000 come back as 1, 99 and
    // 10000.
    QTest::newRow("direct becomes radio network, values untouched")
        << NetworkPortItem::DIRECT << "lrrRadioButton" << QStringList{"", "", ""}
        << NetworkPortItem::LRR_NETWORK << QList<int>{1, 99, 10000};
    QTest::newRow("not used becomes radio network, values untouched")
        << NetworkPortItem::NOT_USED << "lrrRadioButton" << QStringList{"", "", ""}
        << NetworkPortItem::LRR_NETWORK << QList<int>{1, 99, 10000};
    // Choosing direct changes only the type; the hidden values are still stored from the boxes.
    QTest::newRow("only the type changes")
        << NetworkPortItem::LRR_NETWORK << "localNCBRadioButton" << QStringList{"", "", ""}
        << NetworkPortItem::DIRECT << QList<int>{1, 99, 10000};
    QTest::newRow("one value changes") << NetworkPortItem::LRR_NETWORK << "" << QStringList{"", "42", ""}
                                       << NetworkPortItem::LRR_NETWORK << QList<int>{1, 42, 10000};
    // A digit that would push the value past the maximum is refused: "300" stops at 30 because 300
    // > 255, "123" stops at 12 because 123 > 99, and "99999" stops at 9999 because 99999 > 10000.
    QTest::newRow("typing stops at the range")
        << NetworkPortItem::LRR_NETWORK << "" << QStringList{"300", "123", "99999"}
        << NetworkPortItem::LRR_NETWORK << QList<int>{30, 12, 9999};
}

void TestPropertyDialogs::portOkStoresEdits()
{
    QFETCH(NetworkPortItem::port_type_t, type);
    QFETCH(QString, button);
    QFETCH(QStringList, typed);
    QFETCH(NetworkPortItem::port_type_t, storedType);
    QFETCH(QList<int>, stored);

    // Starts with values that the spin boxes show clamped.
    PortFixture fixture(type, 0, 150, 20000);
    NetworkPortPropertiesDialog dialog(nullptr);
    const int result = runModal(dialog, [&] {
        // The type is chosen before typing, so a row that the new type shows can be typed into.
        if (!button.isEmpty())
            click(dialog, button);
        const char* boxes[] = {"masterIdSpinBox", "retriesSpinBox", "delaySpinBox"};
        for (int i = 0; i < 3; ++i) {
            // An empty entry skips its box, so that box keeps its clamped starting value.
            if (!typed.at(i).isEmpty())
                typeInto(child<QSpinBox>(dialog, QLatin1String(boxes[i])), typed.at(i));
        }
    }, QDialogButtonBox::Ok, [&] { return dialog.exec(fixture.port); });

    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(fixture.port->port_type, storedType);
    QCOMPARE(QList<int>({fixture.port->master_id, fixture.port->retries, fixture.port->delay}), stored);
}

void TestPropertyDialogs::hiddenRowsAreStoredToo()
{
    // The port starts as a radio network port, so retriesSpinBox is visible when the text is typed
    // into it.
    PortFixture fixture(NetworkPortItem::LRR_NETWORK, 5, 5, 5000);
    NetworkPortPropertiesDialog dialog(nullptr);
    runModal(dialog, [&] {
        typeInto(child<QSpinBox>(dialog, "retriesSpinBox"), QStringLiteral("7"));
        // Choosing not used hides the row that was just edited.
        click(dialog, "unusedRadioButton");
    }, QDialogButtonBox::Ok, [&] { return dialog.exec(fixture.port); });

    // The first line of describe shows retries=7 with type=0: a value typed into a row that was
    // later hidden is still stored on Ok.
    QCOMPARE(describe(fixture.port).first(),
             QStringLiteral("COM3 present=0 type=0 master=5 retries=7 delay=5000 | COM3 | Not used"));
}

void TestPropertyDialogs::cancelledPortEditChangesNothing()
{
    PortFixture fixture(NetworkPortItem::DIRECT, 0, 5, 5000);
    // This snapshot is taken before the dialog opens and compared after Cancel, so any change to
    // the item fails the test.
    const QStringList before = describe(fixture.port);
    NetworkPortPropertiesDialog dialog(nullptr);
    const int result = runModal(dialog, [&] {
        click(dialog, "lrrRadioButton");
        // These edits and the type change are made only so that Cancel has something to throw
        // away.
        typeInto(child<QSpinBox>(dialog, "masterIdSpinBox"), QStringLiteral("12"));
        typeInto(child<QSpinBox>(dialog, "delaySpinBox"), QStringLiteral("100"));
    }, QDialogButtonBox::Cancel, [&] { return dialog.exec(fixture.port); });

    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(describe(fixture.port), before);
}

void TestPropertyDialogs::deviceDialogShowsDevice_data()
{
    // Each row gives the device's own retries and delay (-1 inherits), the port's values, whether
    // each Inherit box is checked, and what each spin box shows.
    QTest::addColumn<int>("ownRetries");
    QTest::addColumn<int>("ownDelay");
    QTest::addColumn<int>("portRetries");
    QTest::addColumn<int>("portDelay");
    QTest::addColumn<QList<bool>>("inherited");
    QTest::addColumn<QList<int>>("shown");

    QTest::newRow("inherits both") << -1 << -1 << 5 << 5000 << QList<bool>{true, true} << QList<int>{5, 5000};
    QTest::newRow("own delay") << -1 << 3000 << 5 << 5000 << QList<bool>{true, false} << QList<int>{5, 3000};
    QTest::newRow("own values") << 0 << 1 << 5 << 5000 << QList<bool>{false, false} << QList<int>{0, 1};
    // Inherited values are clamped to the device boxes' ranges: port retries 150 show as 99, and
    // port delay 0 shows as 1, which is the delay box's minimum.
    QTest::newRow("inherited values beyond the ranges") << -1 << -1 << 150 << 0 << QList<bool>{true, true}
                                                        << QList<int>{99, 1};
    // The device delay box reaches 100000, ten times the port box's limit, so 200000 shows as
    // 100000.
    QTest::newRow("own values beyond the ranges") << 150 << 200000 << 5 << 5000 << QList<bool>{false, false}
                                                  << QList<int>{99, 100000};
}

void TestPropertyDialogs::deviceDialogShowsDevice()
{
    QFETCH(int, ownRetries);
    QFETCH(int, ownDelay);
    QFETCH(int, portRetries);
    QFETCH(int, portDelay);
    QFETCH(QList<bool>, inherited);
    QFETCH(QList<int>, shown);

    DeviceFixture fixture(ownRetries, ownDelay, portRetries, portDelay);
    NetworkDevicePropertiesDialog dialog(nullptr);
    runModal(dialog, [&] {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Network Device Properties [7.12]"));
        // Each pair is one row's Inherit check box and spin box. A checked box makes its spin box
        // read-only.
        const char* rows[][2] = {{"retriesInherit", "retriesSpinBox"}, {"delayInherit", "delaySpinBox"}};
        for (int i = 0; i < 2; ++i) {
            auto* inherit = child<QCheckBox>(dialog, QLatin1String(rows[i][0]));
            auto* box = child<QSpinBox>(dialog, QLatin1String(rows[i][1]));
            QCOMPARE(inherit->isChecked(), inherited.at(i));
            // Both Inherit check boxes must lay out right to left.
            QCOMPARE(inherit->layoutDirection(), Qt::RightToLeft);
            QCOMPARE(box->value(), shown.at(i));
            QCOMPARE(box->isReadOnly(), inherited.at(i));
        }
    }, QDialogButtonBox::Cancel, [&] { return dialog.exec(fixture.device); });
}

void TestPropertyDialogs::untouchedDeviceOkStoresWhatIsShown_data()
{
    QTest::addColumn<int>("ownRetries");
    QTest::addColumn<int>("ownDelay");
    QTest::addColumn<int>("portRetries");
    QTest::addColumn<int>("portDelay");
    QTest::addColumn<QList<int>>("stored");

    // With Ok and no edits, inherited fields keep -1 and are not replaced by the port's value,
    // which the box only displays.
    QTest::newRow("inherits both") << -1 << -1 << 5 << 5000 << QList<int>{-1, -1};
    // Negative values other than -1 come back as they were when left untouched.
    QTest::newRow("other negative values") << -5 << -2 << 5 << 5000 << QList<int>{-5, -2};
    QTest::newRow("own values") << 3 << 3000 << 5 << 5000 << QList<int>{3, 3000};
    // Own values come back clamped: 150 is stored as 99, and 0 as 1 because the delay minimum is
    // 1.
    QTest::newRow("own values beyond the ranges") << 150 << 0 << 5 << 5000 << QList<int>{99, 1};
    // The port's out-of-range values are shown clamped, but neither the port nor the inheriting
    // device stores anything new.
    QTest::newRow("inherited values beyond the ranges") << -1 << -1 << 150 << 0 << QList<int>{-1, -1};
}

void TestPropertyDialogs::untouchedDeviceOkStoresWhatIsShown()
{
    QFETCH(int, ownRetries);
    QFETCH(int, ownDelay);
    QFETCH(int, portRetries);
    QFETCH(int, portDelay);
    QFETCH(QList<int>, stored);

    DeviceFixture fixture(ownRetries, ownDelay, portRetries, portDelay);
    NetworkDevicePropertiesDialog dialog(nullptr);
    const int result = runModal(dialog, [] {}, QDialogButtonBox::Ok, [&] { return dialog.exec(fixture.device); });

    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(QList<int>({fixture.device->retries, fixture.device->delay}), stored);
    // The device dialog must never write to the parent port.
    QCOMPARE(QList<int>({fixture.port->retries, fixture.port->delay}), QList<int>({portRetries, portDelay}));
}

void TestPropertyDialogs::deviceOkStoresEdits_data()
{
    QTest::addColumn<int>("ownRetries");
    QTest::addColumn<int>("ownDelay");
    QTest::addColumn<int>("portRetries");
    QTest::addColumn<int>("portDelay");
    QTest::addColumn<QStringList>("typedRetries");
    QTest::addColumn<QStringList>("typedDelay");
    QTest::addColumn<int>("storedRetries");
    QTest::addColumn<int>("storedDelay");

    // A typed text of "toggle" clicks the row's Inherit box instead of typing.
    QTest::newRow("stop inheriting retries") << -1 << -1 << 7 << 5000 << QStringList{"toggle"} << QStringList{} << 7
                                             << -1;
    // Port retries 200 show as 99. Taking them over stores 99, not 200.
    QTest::newRow("stop inheriting retries beyond the range")
        << -1 << -1 << 200 << 5000 << QStringList{"toggle"} << QStringList{} << 99 << -1;
    // Port delay 0 shows as 1, so dropping inheritance stores 1.
    QTest::newRow("stop inheriting a delay below the range")
        << -1 << -1 << 7 << 0 << QStringList{} << QStringList{"toggle"} << -1 << 1;
    // Steps run in list order: the box becomes editable first, then "12" replaces the port's 7.
    QTest::newRow("stop inheriting and type") << -1 << -1 << 7 << 5000 << QStringList{"toggle", "12"} << QStringList{}
                                              << 12 << -1;
    QTest::newRow("start inheriting") << 3 << 3000 << 7 << 5000 << QStringList{"toggle"} << QStringList{"toggle"} << -1
                                      << -1;
    QTest::newRow("type own values") << 3 << 3000 << 7 << 5000 << QStringList{"42"} << QStringList{"800"} << 42 << 800;
    // "123" stops at 12 because 123 > 99, and "999999" stops at 99999 because 999999 > 100000.
    QTest::newRow("typing stops at the range") << 3 << 3000 << 7 << 5000 << QStringList{"123"} << QStringList{"999999"}
                                               << 12 << 99999;
    // Inheriting puts the port's 7 in the box, and the second toggle keeps it, so 7 is stored
    // instead of the old 3. The delay is untouched and stays 3000.
    QTest::newRow("inherit and back shows the port's value")
        << 3 << 3000 << 7 << 5000 << QStringList{"toggle", "toggle"} << QStringList{} << 7 << 3000;
}

void TestPropertyDialogs::deviceOkStoresEdits()
{
    QFETCH(int, ownRetries);
    QFETCH(int, ownDelay);
    QFETCH(int, portRetries);
    QFETCH(int, portDelay);
    QFETCH(QStringList, typedRetries);
    QFETCH(QStringList, typedDelay);
    QFETCH(int, storedRetries);
    QFETCH(int, storedDelay);

    DeviceFixture fixture(ownRetries, ownDelay, portRetries, portDelay);
    NetworkDevicePropertiesDialog dialog(nullptr);
    // The steps run in order against one row. A "toggle" step clicks the Inherit box, and any
    // other step is typed into the spin box.
    const auto edit = [&dialog](const char* inherit, const char* box, const QStringList& steps) {
        for (const QString& step : steps) {
            if (step == QLatin1String("toggle"))
                click(dialog, QLatin1String(inherit));
            else
                typeInto(child<QSpinBox>(dialog, QLatin1String(box)), step);
        }
    };
    const int result = runModal(dialog, [&] {
        edit("retriesInherit", "retriesSpinBox", typedRetries);
        edit("delayInherit", "delaySpinBox", typedDelay);
    }, QDialogButtonBox::Ok, [&] { return dialog.exec(fixture.device); });

    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(fixture.device->retries, storedRetries);
    QCOMPARE(fixture.device->delay, storedDelay);
    // The submaster id set by the fixture must survive the edit.
    QCOMPARE(fixture.device->submaster_id, 12);
}

void TestPropertyDialogs::inheritLocksPortValue()
{
    DeviceFixture fixture(3, 3000, 7, 5000);
    NetworkDevicePropertiesDialog dialog(nullptr);
    runModal(dialog, [&] {
        auto* box = child<QSpinBox>(dialog, "delaySpinBox");
        // Checking Inherit replaces the own 3000 with the port's 5000 and locks the box.
        click(dialog, "delayInherit");
        QCOMPARE(box->value(), 5000);
        QVERIFY(box->isReadOnly());
        // Typing into the read-only box leaves the port's value in place.
        typeInto(box, QStringLiteral("100"));
        QCOMPARE(box->value(), 5000);
        // Unchecking keeps the port's 5000 in the box rather than restoring the device's earlier
        // 3000.
        click(dialog, "delayInherit");
        QVERIFY(!box->isReadOnly());
        QCOMPARE(box->value(), 5000);
    }, QDialogButtonBox::Cancel, [&] { return dialog.exec(fixture.device); });
}

void TestPropertyDialogs::cancelledDeviceEditChangesNothing()
{
    DeviceFixture fixture(-1, 3000, 7, 5000);
    // The snapshot is taken of the port through describe, and it is compared again after Cancel.
    const QStringList before = describe(fixture.port);
    NetworkDevicePropertiesDialog dialog(nullptr);
    const int result = runModal(dialog, [&] {
        click(dialog, "retriesInherit");
        typeInto(child<QSpinBox>(dialog, "retriesSpinBox"), QStringLiteral("9"));
        click(dialog, "delayInherit");
    }, QDialogButtonBox::Cancel, [&] { return dialog.exec(fixture.device); });

    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(describe(fixture.port), before);
}

void TestPropertyDialogs::nullItemIsRejectedWithoutWindow()
{
    NetworkPortPropertiesDialog portDialog(nullptr);
    NetworkDevicePropertiesDialog deviceDialog(nullptr);
    // These calls are queued for whenever an event loop next runs. If either exec opened a modal
    // loop, they would end it with Accepted and the comparisons below would fail, instead of the
    // test hanging.
    QTimer::singleShot(0, &portDialog, [&] {
        portDialog.done(QDialog::Accepted);
        deviceDialog.done(QDialog::Accepted);
    });

    // The casts pick the exec overloads that take an item.
    QCOMPARE(portDialog.exec(static_cast<NetworkPortItem*>(nullptr)), int(QDialog::Rejected));
    QCOMPARE(deviceDialog.exec(static_cast<NetworkDeviceItem*>(nullptr)), int(QDialog::Rejected));
    // The titles must stay the plain base text, with no bracketed suffix added for an item.
    QVERIFY(!portDialog.isVisible());
    QCOMPARE(portDialog.windowTitle(), QStringLiteral("Network Port Properties"));
    QCOMPARE(deviceDialog.windowTitle(), QStringLiteral("Network Device Properties"));
}

QTEST_MAIN(TestPropertyDialogs)
#include "tst_propertydialogs.moc"

/*
 * Tests the tree items for ports and devices on a bare QTreeWidget, without a window, using the
 * addPort, addDevice, describe and showsIcon helpers. Port rows show the name with an icon for
 * presence, plus a properties column that depends on the port type. Device rows show a
 * master.submaster address, and their retries and delay fall back to the port's values when
 * negative. A device row reads its port's values only when it is redrawn, and can_add,
 * can_copy_from and copy_from decide where items may be added or pasted.
 */
#include "networkdeviceitem.h"
#include "networkportitem.h"
#include "treefixture.h"

#include <QtTest>

#include <map>

// Lets port types be QTest data columns.
Q_DECLARE_METATYPE(NetworkPortItem::port_type_t)

namespace {

const QString usbIcon = QStringLiteral(":/res/usb.ico");
const QString findIcon = QStringLiteral(":/res/find.ico");
const QString ignoreIcon = QStringLiteral(":/res/ignore.ico");
const QString wiredIcon = QStringLiteral(":/res/network-wired-3.ico");
const QString wirelessIcon = QStringLiteral(":/res/network-wireless.ico");
const QString deviceIcon = QStringLiteral(":/res/device.ico");

// Ports lrrA (master 1, devices 4 and 5), lrrB (master 2, device 6), direct and unused, with
// every item reachable by its key.
struct PasteFixture
{
    QTreeWidget tree;
    // Items by test key; "none" maps to nullptr so that a row can paste nothing.
    std::map<QString, NetworkItem*> items;

    PasteFixture()
    {
        // The two radio ports are created first because the devices below hang under them; the
        // addDevice arguments are submaster, retries and delay, with -1 meaning inherit.
        auto* lrrA = addPort(tree, QStringLiteral("COM1"), NetworkPortItem::LRR_NETWORK, 1);
        auto* lrrB = addPort(tree, QStringLiteral("COM2"), NetworkPortItem::LRR_NETWORK, 2);
        items = {{QStringLiteral("lrrA"), lrrA},
                 {QStringLiteral("lrrB"), lrrB},
                 {QStringLiteral("direct"), addPort(tree, QStringLiteral("COM3"), NetworkPortItem::DIRECT)},
                 {QStringLiteral("unused"), addPort(tree, QStringLiteral("COM4"), NetworkPortItem::NOT_USED)},
                 {QStringLiteral("dev4"), addDevice(lrrA, 4, 2, -1)},
                 {QStringLiteral("dev5"), addDevice(lrrA, 5, -1, 300)},
                 {QStringLiteral("dev6"), addDevice(lrrB, 6, 8, 900)},
                 {QStringLiteral("none"), nullptr}};
    }
};

} // namespace

class TestNetworkItems : public QObject
{
    Q_OBJECT

private slots:
    void portRow_data();
    void portRow();
    void unknownPortTypeLeavesPropertiesColumn();
    void deviceRow_data();
    void deviceRow();
    void deviceRowFollowsPortOnlyWhenUpdated();
    void deviceWithoutPortNamesMasterZero();
    void canAdd_data();
    void canAdd();
    void newItemsHangInTheTree();

    void pasteRules_data();
    void pasteRules();
    void portOntoPortReplacesValuesAndDevices();
    void deviceOntoPortAddsCopy();
    void deviceOntoDeviceCopiesOnlyRetriesAndDelay();
};

void TestNetworkItems::portRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("present");
    QTest::addColumn<NetworkPortItem::port_type_t>("type");
    QTest::addColumn<QString>("nameIcon");
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QString>("propertiesIcon");

    // The name icon is usb for a present port, find only for an absent port named exactly "auto"
    // ("Auto" gets ignore), and ignore otherwise. The properties icon follows the type: ignore,
    // wired or wireless.
    QTest::newRow("absent port") << "COM3" << false << NetworkPortItem::NOT_USED << ignoreIcon << "Not used"
                                 << ignoreIcon;
    QTest::newRow("absent auto") << "auto" << false << NetworkPortItem::NOT_USED << findIcon << "Not used"
                                 << ignoreIcon;
    QTest::newRow("absent Auto, other case") << "Auto" << false << NetworkPortItem::DIRECT << ignoreIcon << "Direct NCB"
                                             << wiredIcon;
    QTest::newRow("present port") << "COM1" << true << NetworkPortItem::DIRECT << usbIcon << "Direct NCB" << wiredIcon;
    QTest::newRow("present auto") << "auto" << true << NetworkPortItem::NOT_USED << usbIcon << "Not used" << ignoreIcon;
    // The LRR text uses master 7, set in portRow, and the defaults of retries 5 and delay 5000.
    QTest::newRow("radio network") << "COM5" << false << NetworkPortItem::LRR_NETWORK << ignoreIcon
                                   << "LRR ID: 7, retries: 5, delay: 5000" << wirelessIcon;
}

void TestNetworkItems::portRow()
{
    QFETCH(QString, name);
    QFETCH(bool, present);
    QFETCH(NetworkPortItem::port_type_t, type);
    QFETCH(QString, nameIcon);
    QFETCH(QString, properties);
    QFETCH(QString, propertiesIcon);

    // Master 7 is set for every row, but only the radio network row shows it.
    NetworkPortItem port(name, present);
    port.set_master_id(7);
    port.set_port_type(type);

    QCOMPARE(port.type(), int(NetworkItem::PORT_ITEM));
    QCOMPARE(port.to_string(), name);
    QCOMPARE(port.text(0), name);
    QVERIFY(showsIcon(port.icon(0), nameIcon));
    QCOMPARE(port.text(1), properties);
    QVERIFY(showsIcon(port.icon(1), propertiesIcon));
}

void TestNetworkItems::unknownPortTypeLeavesPropertiesColumn()
{
    // After a valid LRR type, an out-of-range type 7 keeps the LRR text and icon. The master set
    // afterwards does not reach the row, which still reads 0, and such a port also refuses
    // can_add.
    NetworkPortItem port(QStringLiteral("COM1"), false);
    port.set_port_type(NetworkPortItem::LRR_NETWORK);
    port.set_port_type(NetworkPortItem::port_type_t(7));
    port.set_master_id(9);

    QCOMPARE(port.text(1), QStringLiteral("LRR ID: 0, retries: 5, delay: 5000"));
    QVERIFY(showsIcon(port.icon(1), wirelessIcon));
    QVERIFY(!port.can_add());
}

void TestNetworkItems::deviceRow_data()
{
    QTest::addColumn<int>("submasterId");
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("properties");

    // The address is the port's master (7) and the submaster joined by a dot. Any negative retries
    // or delay shows the port's value marked (inherit), while 0 is an own value.
    QTest::newRow("new device inherits") << 1 << -1 << -1 << "7.1" << "retries: 5 (inherit), delay: 5000 (inherit)";
    QTest::newRow("own retries") << 1 << 3 << -1 << "7.1" << "retries: 3, delay: 5000 (inherit)";
    QTest::newRow("own delay") << 12 << -1 << 3000 << "7.12" << "retries: 5 (inherit), delay: 3000";
    QTest::newRow("own zero values") << 255 << 0 << 0 << "7.255" << "retries: 0, delay: 0";
    QTest::newRow("any negative inherits") << 9 << -4 << -100 << "7.9" << "retries: 5 (inherit), delay: 5000 (inherit)";
}

void TestNetworkItems::deviceRow()
{
    QFETCH(int, submasterId);
    QFETCH(int, retries);
    QFETCH(int, delay);
    QFETCH(QString, address);
    QFETCH(QString, properties);

    QTreeWidget tree;
    auto* port = addPort(tree, QStringLiteral("COM5"), NetworkPortItem::LRR_NETWORK, 7);
    // Built directly rather than with addDevice, to check that a new device row already shows 7.1
    // and that name keeps the constructor's text after the submaster changes to 12 or 255.
    auto* device = new NetworkDeviceItem(QStringLiteral("NCB .1"), port);
    QCOMPARE(device->text(0), QStringLiteral("7.1"));
    device->set_submaster_id(submasterId);
    device->set_retries(retries);
    device->set_delay(delay);

    QCOMPARE(device->type(), int(NetworkItem::DEVICE_ITEM));
    QCOMPARE(device->to_string(), address);
    QCOMPARE(device->text(0), address);
    QVERIFY(showsIcon(device->icon(0), deviceIcon));
    QCOMPARE(device->text(1), properties);
    QVERIFY(device->icon(1).isNull());
    QCOMPARE(device->name, QStringLiteral("NCB .1"));
}

void TestNetworkItems::deviceRowFollowsPortOnlyWhenUpdated()
{
    QTreeWidget tree;
    auto* port = addPort(tree, QStringLiteral("COM5"), NetworkPortItem::LRR_NETWORK, 7);
    auto* device = addDevice(port, 2);

    // Changing the port's retries and master leaves the device row stale until update_row rereads
    // them: 7.2 becomes 3.2, and the inherited retries of 5 become 8.
    port->set_retries(8);
    port->set_master_id(3);
    QCOMPARE(device->text(0), QStringLiteral("7.2"));
    QCOMPARE(device->text(1), QStringLiteral("retries: 5 (inherit), delay: 5000 (inherit)"));

    device->update_row();
    QCOMPARE(device->text(0), QStringLiteral("3.2"));
    QCOMPARE(device->text(1), QStringLiteral("retries: 8 (inherit), delay: 5000 (inherit)"));
}

void TestNetworkItems::deviceWithoutPortNamesMasterZero()
{
    // With a null port, the address falls back to master 0.
    NetworkDeviceItem device(QStringLiteral("NCB .4"), nullptr);
    device.set_submaster_id(4);
    QCOMPARE(device.to_string(), QStringLiteral("0.4"));
}

void TestNetworkItems::canAdd_data()
{
    QTest::addColumn<NetworkPortItem::port_type_t>("type");
    QTest::addColumn<bool>("portCanAdd");

    QTest::newRow("not used") << NetworkPortItem::NOT_USED << false;
    QTest::newRow("direct") << NetworkPortItem::DIRECT << false;
    QTest::newRow("radio network") << NetworkPortItem::LRR_NETWORK << true;
}

void TestNetworkItems::canAdd()
{
    QFETCH(NetworkPortItem::port_type_t, type);
    QFETCH(bool, portCanAdd);

    QTreeWidget tree;
    // Only an LRR port accepts new devices directly.
    auto* port = addPort(tree, QStringLiteral("COM1"), type);
    QCOMPARE(port->can_add(), portCanAdd);
    // Adding at a device adds to its port, whatever the port's type.
    QVERIFY(addDevice(port, 1)->can_add());
}

void TestNetworkItems::newItemsHangInTheTree()
{
    QTreeWidget tree;
    auto* port = addPort(tree, QStringLiteral("COM1"), NetworkPortItem::LRR_NETWORK, 1);
    // Devices are appended in the order they are added, not sorted by submaster: id 3 stays first
    // and id 1 is child 1. Adding also expands the port.
    auto* first = addDevice(port, 3);
    auto* second = addDevice(port, 1);

    QCOMPARE(port->childCount(), 2);
    QCOMPARE(port->child(1), second);
    QCOMPARE(first->parent(), port);
    QCOMPARE(second->port, port);
    QVERIFY(port->isExpanded());
    QCOMPARE(port->find_device(3), first);
    // find_device looks up a device by submaster id and returns nullptr for an id not under the
    // port.
    QCOMPARE(port->find_device(2), nullptr);
}

void TestNetworkItems::pasteRules_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("accepted");

    // Pasting nothing or pasting onto itself is refused, and an unused port accepts nothing. A
    // direct port accepts ports, even an unused one, but no device. A radio port accepts ports and
    // any device whose submaster id it does not already hold. A device accepts any other device,
    // from its own port or another, but never a port.
    QTest::newRow("nothing onto port") << "lrrA" << "none" << false;
    QTest::newRow("nothing onto device") << "dev4" << "none" << false;
    QTest::newRow("port onto itself") << "lrrA" << "lrrA" << false;
    QTest::newRow("device onto itself") << "dev4" << "dev4" << false;
    QTest::newRow("port onto unused port") << "unused" << "lrrA" << false;
    QTest::newRow("device onto unused port") << "unused" << "dev6" << false;
    QTest::newRow("radio port onto direct port") << "direct" << "lrrA" << true;
    QTest::newRow("unused port onto direct port") << "direct" << "unused" << true;
    QTest::newRow("device onto direct port") << "direct" << "dev6" << false;
    QTest::newRow("port onto radio port") << "lrrA" << "lrrB" << true;
    QTest::newRow("device with a new submaster") << "lrrA" << "dev6" << true;
    QTest::newRow("own device onto its port") << "lrrA" << "dev4" << false;
    QTest::newRow("device with a taken submaster") << "lrrB" << "dev6" << false;
    QTest::newRow("device of another port, free id") << "lrrB" << "dev4" << true;
    QTest::newRow("device of the same port") << "dev4" << "dev5" << true;
    QTest::newRow("device of another port") << "dev4" << "dev6" << true;
    QTest::newRow("port onto device") << "dev4" << "lrrA" << false;
}

void TestNetworkItems::pasteRules()
{
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(bool, accepted);

    PasteFixture fixture;
    // Items are looked up with at(), so a misspelt key throws instead of inserting a null entry.
    NetworkItem* targetItem = fixture.items.at(target);
    const NetworkItem* sourceItem = fixture.items.at(source);
    QCOMPARE(targetItem->can_copy_from(sourceItem), accepted);

    // For refused pastes, copy_from is called anyway and the whole tree must stay unchanged, so
    // copy_from applies the same rule itself.
    if (!accepted) {
        const QStringList before = describe(fixture.tree);
        targetItem->copy_from(sourceItem);
        QCOMPARE(describe(fixture.tree), before);
    }
}

void TestNetworkItems::portOntoPortReplacesValuesAndDevices()
{
    QTreeWidget tree;
    auto* source = addPort(tree, QStringLiteral("COM1"), NetworkPortItem::LRR_NETWORK, 3);
    source->set_retries(2);
    source->set_delay(700);
    addDevice(source, 12, 4, -1);
    addDevice(source, 2, -1, 900);
    // The target is a present direct port with its own device 8, to show what a port paste
    // replaces and what it keeps.
    auto* target = addPort(tree, QStringLiteral("COM4"), NetworkPortItem::DIRECT, 0, true);
    addDevice(target, 8);
    const QStringList sourceBefore = describe(source);

    target->copy_from(source);

    QCOMPARE(describe(source), sourceBefore);
    // The target takes the source's type, master, retries and delay, and gets copies of its
    // devices in the same order, with device 8 gone. Its name and present flag, and so the usb
    // icon, stay its own, and the source is untouched.
    QCOMPARE(describe(target),
             QStringList({"COM4 present=1 type=2 master=3 retries=2 delay=700"
                          " | COM4 | LRR ID: 3, retries: 2, delay: 700",
                          "  NCB .12 port=COM4 submaster=12 retries=4 delay=-1"
                          " | 3.12 | retries: 4, delay: 700 (inherit)",
                          "  NCB .2 port=COM4 submaster=2 retries=-1 delay=900"
                          " | 3.2 | retries: 2 (inherit), delay: 900"}));
    QVERIFY(showsIcon(target->icon(0), usbIcon));
    // Different pointers show that the devices were copied, not moved.
    QVERIFY(target->child(0) != source->child(0));
}

void TestNetworkItems::deviceOntoPortAddsCopy()
{
    QTreeWidget tree;
    auto* source = addDevice(addPort(tree, QStringLiteral("COM1"), NetworkPortItem::LRR_NETWORK, 1), 9, 3, -1);
    auto* target = addPort(tree, QStringLiteral("COM2"), NetworkPortItem::LRR_NETWORK, 4);
    // The target already holds device 1, so the copy of device 9 is appended after it.
    addDevice(target, 1);
    const QStringList sourceBefore = describe(source->port);
    const QString targetRow = describe(target).first();

    target->copy_from(source);

    QCOMPARE(describe(source->port), sourceBefore);
    // The copy keeps its own retries of 3 and inherits delay, now from COM2, and takes COM2's
    // master for the address 4.9; the target's port row is unchanged.
    QCOMPARE(describe(target),
             QStringList({targetRow,
                          "  NCB .1 port=COM2 submaster=1 retries=-1 delay=-1"
                          " | 4.1 | retries: 5 (inherit), delay: 5000 (inherit)",
                          "  NCB .9 port=COM2 submaster=9 retries=3 delay=-1"
                          " | 4.9 | retries: 3, delay: 5000 (inherit)"}));
}

void TestNetworkItems::deviceOntoDeviceCopiesOnlyRetriesAndDelay()
{
    QTreeWidget tree;
    auto* source = addDevice(addPort(tree, QStringLiteral("COM1"), NetworkPortItem::LRR_NETWORK, 1), 9, -1, 400);
    auto* targetPort = addPort(tree, QStringLiteral("COM2"), NetworkPortItem::LRR_NETWORK, 4);
    auto* target = addDevice(targetPort, 3, 7, 7000);

    // Only retries and delay move, including the inheriting -1, which overwrites the target's own
    // retries of 7. Submaster 3 and port COM2 stay, and the source keeps its values.
    target->copy_from(source);

    QCOMPARE(describe(targetPort).at(1),
             QStringLiteral("  NCB .3 port=COM2 submaster=3 retries=-1 delay=400"
                            " | 4.3 | retries: 5 (inherit), delay: 400"));
    QCOMPARE(source->retries, -1);
    QCOMPARE(source->delay, 400);
}

QTEST_MAIN(TestNetworkItems)
#include "tst_networkitems.moc"

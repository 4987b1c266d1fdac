#include "unittoolbar.h"

#include "eventcounter.h"
#include "ncbregistry.h"

#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

#include <vector>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// A tool bar whose first action stands for the window's connect button, and units named U0, U1, ...
struct ToolBarFixture {
    explicit ToolBarFixture(int count)
    {
        toolBar.addAction(QStringLiteral("connect"));
        for (int channel = 0; channel < count; ++channel) {
            registry.units.emplace_back(channel);
            registry.units.back().name = "U" + std::to_string(channel);
            registry.byChannel.emplace(channel, unsigned(channel));
        }
    }

    void address(unsigned index, std::uint16_t key)
    {
        NCB& unit = registry.units[index];
        unit.ip[0] = std::uint8_t(key >> 8);
        unit.ip[1] = std::uint8_t(key & 0xff);
        registry.byAddress.emplace(key, index);
    }

    // The texts of the unit buttons, in tool-bar order.
    QStringList texts()
    {
        QStringList shown;
        for (QAction* action : toolBar.actions().mid(1))
            shown << qobject_cast<QPushButton*>(toolBar.widgetForAction(action))->text();
        return shown;
    }

    QTimer* batchTimer() { return units.findChild<QTimer*>(QStringLiteral("buttonTimer")); }

    // Before the tool bar, which then goes first and takes its buttons along: no unit deletes a
    // button that still sits in it.
    NCB_Registry registry;
    QToolBar toolBar;
    UnitToolBar units{&toolBar, registry, nullptr};
};

} // namespace

class TestUnitToolBar : public QObject
{
    Q_OBJECT
private slots:
    void addressedButtonsMoveToEndInAddressOrder_data();
    void addressedButtonsMoveToEndInAddressOrder();
    void queuedButtonsComeABatchPerTurnInQueueOrder();
    void droppedQueueStopsAndRemovalLaysOutAgain();
    void removalInsideAButtonsOwnClick();
};

// The addresses of the units in list order, 0 for none; one unit may have no button, as after a
// failed "channels" element. Only the buttons out of place are taken out and put back.
void TestUnitToolBar::addressedButtonsMoveToEndInAddressOrder_data()
{
    QTest::addColumn<std::vector<int>>("addresses");
    QTest::addColumn<int>("withoutButton");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("moved");

    QTest::newRow("none addressed") << std::vector<int>{0, 0, 0} << -1 << QStringList{"U0", "U1", "U2"} << 0;
    QTest::newRow("already in place") << std::vector<int>{0, 0x0100, 0x0200} << -1 << QStringList{"U0", "U1", "U2"}
                                      << 0;
    QTest::newRow("reversed") << std::vector<int>{0x0300, 0x0200, 0x0100} << -1 << QStringList{"U2", "U1", "U0"} << 3;
    QTest::newRow("last in place") << std::vector<int>{0x0200, 0, 0x0100, 0x0300} << -1
                                   << QStringList{"U1", "U2", "U0", "U3"} << 2;
    QTest::newRow("unaddressed keep their places") << std::vector<int>{0x0100, 0, 0x0200, 0} << -1
                                                   << QStringList{"U1", "U3", "U0", "U2"} << 2;
    QTest::newRow("addressed without button") << std::vector<int>{0x0200, 0x0100, 0} << 1 << QStringList{"U2", "U0"}
                                              << 1;
}

void TestUnitToolBar::addressedButtonsMoveToEndInAddressOrder()
{
    QFETCH(std::vector<int>, addresses);
    QFETCH(int, withoutButton);
    QFETCH(QStringList, order);
    QFETCH(int, moved);

    ToolBarFixture fixture(int(addresses.size()));
    for (unsigned index = 0; index < addresses.size(); ++index) {
        if (int(index) != withoutButton)
            fixture.units.addButton(index);
        if (addresses[index] != 0)
            fixture.address(index, std::uint16_t(addresses[index]));
    }
    EventCounter removals(&fixture.toolBar, QEvent::ActionRemoved);
    fixture.units.moveAddressedButtonsToEnd();
    QCOMPARE(fixture.texts(), order);
    QCOMPARE(removals.count, moved);
}

// The first units of a list get their buttons at once, the rest a batch per turn of the event
// loop with the layout off until the last; a count that is no multiple of the batch loses none.
void TestUnitToolBar::queuedButtonsComeABatchPerTurnInQueueOrder()
{
    constexpr int batch = UnitToolBar::batchSize;
    const int count = 2 * batch + 3;
    ToolBarFixture fixture(count);
    fixture.units.addButton(0);
    fixture.units.addButton(1);
    QStringList expected{"U0", "U1"};
    for (int index = count - 1; index >= 2; --index) {
        fixture.units.queueButton(unsigned(index));
        expected << QStringLiteral("U%1").arg(index);
    }
    std::vector<int> madePerTurn;
    std::vector<bool> laidOutAfterTurn;
    int madeBefore = 2;
    connect(fixture.batchTimer(), &QTimer::timeout, this, [&] {
        const int made = fixture.toolBar.actions().size() - 1;
        madePerTurn.push_back(made - madeBefore);
        madeBefore = made;
        laidOutAfterTurn.push_back(fixture.toolBar.layout()->isEnabled());
    });
    QSignalSpy shown(&fixture.units, &UnitToolBar::queuedButtonsShown);

    fixture.units.showQueuedButtons();
    QCOMPARE(fixture.texts(), (QStringList{"U0", "U1"}));
    QVERIFY(fixture.units.buttonsQueued());
    QVERIFY(shown.wait());

    QCOMPARE(madePerTurn, (std::vector<int>{batch, batch, 1}));
    QCOMPARE(laidOutAfterTurn, (std::vector<bool>{false, false, true}));
    QCOMPARE(fixture.texts(), expected);
    QCOMPARE(shown.count(), 1);
    QVERIFY(!fixture.units.buttonsQueued());
    QVERIFY(!fixture.batchTimer()->isActive());
}

// A link that ends while a long list is shown makes no further button, and the removal of the
// buttons made so far gives the tool bar its layout back.
void TestUnitToolBar::droppedQueueStopsAndRemovalLaysOutAgain()
{
    const int count = 2 * UnitToolBar::batchSize;
    ToolBarFixture fixture(count);
    for (int index = 0; index < count; ++index)
        fixture.units.queueButton(unsigned(index));
    QSignalSpy shown(&fixture.units, &UnitToolBar::queuedButtonsShown);
    QSignalSpy turns(fixture.batchTimer(), &QTimer::timeout);
    fixture.units.showQueuedButtons();
    QVERIFY(turns.wait());

    fixture.units.dropQueuedButtons();
    QVERIFY(!fixture.units.buttonsQueued());
    QVERIFY(!fixture.batchTimer()->isActive());
    QCOMPARE(fixture.texts().size(), UnitToolBar::batchSize);
    const QPointer<QPushButton> made = fixture.registry.units[0].button.data();

    fixture.units.removeButtons();
    QCOMPARE(fixture.toolBar.actions().size(), 1);
    QVERIFY(fixture.toolBar.layout()->isEnabled());
    for (const NCB& unit : fixture.registry.units)
        QVERIFY(!unit.button && !unit.action);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(made.isNull());
    QCOMPARE(shown.count(), 0);
}

// A click may end the link and so take its own button away: the button goes only once the click
// is over, and a click of it meanwhile is no longer the unit's.
void TestUnitToolBar::removalInsideAButtonsOwnClick()
{
    ToolBarFixture fixture(3);
    for (unsigned index = 0; index < 3; ++index)
        fixture.units.addButton(index);
    QList<unsigned> clicked;
    connect(&fixture.units, &UnitToolBar::unitClicked, this, [&](unsigned index) {
        clicked << index;
        fixture.units.removeButtons();
    });
    const QPointer<QPushButton> button = fixture.registry.units[1].button.data();

    button->click();
    QCOMPARE(clicked, QList<unsigned>{1});
    QCOMPARE(fixture.toolBar.actions().size(), 1);
    QVERIFY(!button.isNull());
    button->click();
    QCOMPARE(clicked, QList<unsigned>{1});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(button.isNull());
}

QTEST_MAIN(TestUnitToolBar)
#include "tst_unittoolbar.moc"

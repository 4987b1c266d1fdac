/*
 * Checks the read-only information sheet of a light unit. Each case points the global currentNCB
 * at a unit, builds NCB_InfoDialog and reads the text of its named line edits. The data-driven
 * case starts from a unit filled in by describe and applies the one Change of its row, so each row
 * varies a single fact and compares a single field. Another case points at NCB::Null and expects
 * nine empty fields, and the last runs the sheet modally and clicks OK.
 */
#include "globals.h"
#include "modaldeadline.h"
#include "ncb.h"
#include "ncb_infodialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// The object names of the nine line edits that the empty-unit case checks.
const char* const fieldNames[] = {"channelField", "portField",  "modeField",     "maxBrField", "ipField",
                                  "macField",     "connField",  "firmwareField", "ntxField"};

QString field(NCB_InfoDialog& sheet, const char* name)
{
    return sheet.findChild<QLineEdit*>(QLatin1String(name))->text();
}

// A unit with everything known: channel 2 on "COM7", 5.3, Scenario, 80 %, 4 attempts.
void describe(NCB& unit)
{
    unit.name = "COM7";
    unit.ip[0] = 5;
    unit.ip[1] = 3;
    unit.mac[0] = 1;
    unit.mac[1] = 171;
    unit.mac[2] = 3;
    unit.mac[3] = 255;
    unit.remote = true;
    unit.maxBrValid = true;
    unit.maxBr = 80;
    unit.modeValid = true;
    unit.mode = 1;
    unit.releaseValid = true;
    unit.release = "V 1.2 ß";
    unit.ntx = 4;
}

using Change = std::function<void(NCB&)>;

} // namespace

// Registering the std::function type lets QTest carry a Change in a data column.
Q_DECLARE_METATYPE(Change)

class TestNcbInfoDialog : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void fields_data();
    void fields();
    void nullUnitLeavesEveryLineEmpty();
    void okCloses();
};

// The cases point currentNCB at a unit on their own stack. Resetting it here keeps the pointer
// from outliving that unit.
void TestNcbInfoDialog::cleanup()
{
    currentNCB = &NCB::Null;
}

void TestNcbInfoDialog::fields_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");

    const Change none = [](NCB&) {};
    QTest::newRow("channel") << none << "channelField" << "2";
    QTest::newRow("port") << none << "portField" << "COM7";
    // Each address byte is zero-padded to three digits: 5 and 3 read 005.003.
    QTest::newRow("address with leading zeros") << none << "ipField" << "005.003";
    QTest::newRow("address 0.0") << Change([](NCB& u) { u.ip[0] = 0; u.ip[1] = 0; }) << "ipField" << "000.000";
    QTest::newRow("address 255.100") << Change([](NCB& u) { u.ip[0] = 255; u.ip[1] = 100; }) << "ipField" << "255.100";
    // MAC bytes stay decimal, padded to two digits: 1, 171, 3 and 255 read 01-171-03-255.
    QTest::newRow("MAC in decimal") << none << "macField" << "01-171-03-255";
    QTest::newRow("remote") << none << "connField" << "Remote";
    QTest::newRow("direct") << Change([](NCB& u) { u.remote = false; }) << "connField" << "Direct";
    QTest::newRow("brightness") << none << "maxBrField" << "80%";
    QTest::newRow("brightness unknown") << Change([](NCB& u) { u.maxBrValid = false; }) << "maxBrField" << "- Unknown -";
    QTest::newRow("firmware") << none << "firmwareField" << "V 1.2 ß";
    QTest::newRow("firmware unknown") << Change([](NCB& u) { u.releaseValid = false; }) << "firmwareField" << "- Unknown -";
    // A release that is known but empty gives an empty field, not the "- Unknown -" text that a
    // false releaseValid gives.
    QTest::newRow("firmware known but empty") << Change([](NCB& u) { u.release.clear(); }) << "firmwareField" << "";
    QTest::newRow("attempts") << none << "ntxField" << "4";
    // An ntx of 0 counts as unknown.
    QTest::newRow("attempts unknown") << Change([](NCB& u) { u.ntx = 0; }) << "ntxField" << "- Unknown -";

    const char* const modeTexts[] = {"Automatic", "Scenario", "Remote Control", "Movement Detector"};
    for (int mode = 0; mode < 4; ++mode)
        QTest::addRow("mode %d", mode) << Change([mode](NCB& u) { u.mode = mode; }) << "modeField" << modeTexts[mode];
    // Modes outside 0 to 3 are shown with their own number. A mode of 2, though in range, still
    // reads Unknown when modeValid is false.
    QTest::newRow("mode 7") << Change([](NCB& u) { u.mode = 7; }) << "modeField" << "Invalid value: 7";
    QTest::newRow("mode -1") << Change([](NCB& u) { u.mode = -1; }) << "modeField" << "Invalid value: -1";
    QTest::newRow("mode unknown") << Change([](NCB& u) { u.modeValid = false; u.mode = 2; }) << "modeField"
                                  << "- Unknown -";
}

void TestNcbInfoDialog::fields()
{
    QFETCH(Change, change);
    QFETCH(QString, fieldName);
    QFETCH(QString, text);

    // The channel row expects 2, the number this unit is constructed with.
    NCB unit(2);
    describe(unit);
    change(unit);
    currentNCB = &unit;
    NCB_InfoDialog sheet(nullptr);
    // The Latin-1 temporary lives until the end of this statement, long enough for field to use
    // its pointer.
    QCOMPARE(field(sheet, fieldName.toLatin1().constData()), text);
    QVERIFY(sheet.findChild<QLineEdit*>(fieldName)->isReadOnly());
}

void TestNcbInfoDialog::nullUnitLeavesEveryLineEmpty()
{
    currentNCB = &NCB::Null;
    NCB_InfoDialog sheet(nullptr);
    for (const char* name : fieldNames)
        QCOMPARE(field(sheet, name), QString());
}

void TestNcbInfoDialog::okCloses()
{
    NCB unit(0);
    describe(unit);
    currentNCB = &unit;
    NCB_InfoDialog sheet(nullptr);
    ModalDeadline deadline(sheet);
    QTimer::singleShot(0, &sheet, [&sheet] { sheet.findChild<QPushButton*>(QStringLiteral("okButton"))->click(); });
    QCOMPARE(sheet.exec(), int(QDialog::Accepted));
}

QTEST_MAIN(TestNcbInfoDialog)
#include "tst_ncbinfodialog.moc"

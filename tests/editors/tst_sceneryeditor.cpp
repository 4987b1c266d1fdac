// The scenario editor's day boxes, its buttons and its stored geometry, driven with QTest.
#include "modaldeadline.h"
#include "namedchild.h"
#include "scenario.h"
#include "sceneryeditor.h"
#include "settings.h"

#include <QCheckBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The order of these object names sets each day box's bit: the box at index i is bit i in
// checkedDays and in scenario.days.
const QStringList dayBoxNames{"moCb", "diCb", "miCb", "doCb", "frCb", "saCb", "soCb"};

// The seven day boxes as a mask, Monday in bit 0.
int checkedDays(QWidget& editor)
{
    // Only bits 0 to 6 come from the boxes, so a bit 7 in scenario.days never shows here; Monday
    // and Wednesday checked give 0x05.
    int mask = 0;
    for (int i = 0; i < 7; ++i) {
        if (child<QCheckBox>(editor, dayBoxNames[i])->isChecked())
            mask |= 1 << i;
    }
    return mask;
}

// "All Days, Work Days, Weekend" as U (unchecked), P (partly) or C (checked).
QString groupStates(QWidget& editor)
{
    QString states;
    // The letters come in this order, so "PUP" means All Days partly checked, Work Days unchecked
    // and Weekend partly checked.
    for (const char* name : {"masterCb", "workDayCb", "weekendCb"}) {
        switch (child<QCheckBox>(editor, name)->checkState()) {
        case Qt::Unchecked:
            states += QLatin1Char('U');
            break;
        case Qt::PartiallyChecked:
            states += QLatin1Char('P');
            break;
        case Qt::Checked:
            states += QLatin1Char('C');
            break;
        }
    }
    return states;
}

QString title(QWidget& editor)
{
    // The tests compare only the end of this text, after the colon.
    return child<QLineEdit>(editor, "nameField")->text();
}

// Waits until the refresh that follows a change has run.
void waitForRefresh(QWidget& editor)
{
    // Takes the first QTimer directly under the editor, whatever its name; a failed QVERIFY marks
    // the test failed but returns only from this helper.
    auto* refreshTimer = editor.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(refreshTimer != nullptr);
    // Returns at once when the timer is not running, and fails if it is still active after 5000
    // ms.
    QTRY_VERIFY_WITH_TIMEOUT(!refreshTimer->isActive(), 5000);
}

} // namespace

// QtTest runs each slot once for every row its matching _data slot adds, and QFETCH and QTEST read
// that row's columns.
class TestSceneryEditor : public QObject
{
    Q_OBJECT
private slots:
    void newScenarioShowsEveryDay();
    void groupBoxes_data();
    void groupBoxes();
    void dayBoxes_data();
    void dayBoxes();
    void dateScenarioKeepsDateUntilDaysAreChosen();
    void closingStoresGeometry_data();
    void closingStoresGeometry();
    void resizeFitsTheWholeDiagram();
};

void TestSceneryEditor::newScenarioShowsEveryDay()
{
    Settings settings;
    // A scenario built from the single argument holds every day, which the test expects as 0x7F.
    Scenario scenario(7);
    SceneryEditor editor(nullptr, &scenario, &settings);
    // The editor is never shown here, so this polls while events are processed until the group
    // boxes read "CCC", for up to 5000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(groupStates(editor), QStringLiteral("CCC"), 5000);
    QCOMPARE(checkedDays(editor), 0x7F);
    QVERIFY2(title(editor).endsWith(QStringLiteral(": Always")), qPrintable(title(editor)));
    // Without a date, the date box and both date combos stay hidden.
    for (const char* hidden : {"dateCb", "monthCombo", "dayCombo"})
        QVERIFY(child<QWidget>(editor, hidden)->isHidden());
}

void TestSceneryEditor::groupBoxes_data()
{
    // Each row gives the starting days byte, the group states it shows, the boxes pressed in
    // order, the byte after the presses, the states then and the end of the title.
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("statesBefore");
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("statesAfter");
    QTest::addColumn<QString>("titleEnd");

    QTest::newRow("All Days while checked clears every day")
        << 0x7F << "CCC" << QStringList{"masterCb"} << 0x00 << "UUU" << ": Never";
    QTest::newRow("All Days twice sets all seven again")
        << 0x7F << "CCC" << QStringList{"masterCb", "masterCb"} << 0x7F << "CCC" << ": Always";
    // Saturday alone is 0x20 (bit 5); Weekend adds Sunday's bit 6, giving 0x60, while Work Days
    // stays unchecked and All Days partly checked.
    QTest::newRow("Weekend with only Saturday sets both days")
        << 0x20 << "PUP" << QStringList{"weekendCb"} << 0x60 << "PUC" << ": Weekend";
    // 0x23 holds Monday, Tuesday and Saturday; the first Weekend press sets both weekend days
    // (0x63), and the second clears them and leaves 0x03.
    QTest::newRow("Weekend again clears both, work days stay")
        << 0x23 << "PPP" << QStringList{"weekendCb", "weekendCb"} << 0x03 << "PPU" << ": Monday, Tuesday";
    // Sunday alone (0x40) plus Monday to Friday (0x1F) gives 0x5F.
    QTest::newRow("Work Days adds Monday to Friday")
        << 0x40 << "PUP" << QStringList{"workDayCb"} << 0x5F << "PCP" << ": Monday - Friday, Sunday";
    QTest::newRow("Work Days while checked clears them")
        << 0x1F << "PCU" << QStringList{"workDayCb"} << 0x00 << "UUU" << ": Never";
    // All seven boxes are checked, yet the extra bit 7 leaves All Days only partly checked, and
    // the title names the days instead of ": Always"; nothing is pressed.
    QTest::newRow("bit 7 with every day is only partly all days")
        << 0xFF << "PCC" << QStringList{} << 0xFF << "PCC" << ": Monday - Sunday";
}

void TestSceneryEditor::groupBoxes()
{
    QFETCH(int, days);
    QFETCH(QStringList, pressed);
    Settings settings;
    // The two arguments after the days are month and day of month, as the date test shows; 0 and 0
    // give a scenario without a date, and the cast keeps all eight bits, so 0xFF stays 0xFF.
    Scenario scenario(7, static_cast<unsigned char>(days), 0, 0);
    SceneryEditor editor(nullptr, &scenario, &settings);
    editor.show();
    // The first refresh has to run before the starting states are compared.
    waitForRefresh(editor);
    QTEST(groupStates(editor), "statesBefore");

    for (const QString& name : pressed) {
        QTest::mouseClick(child<QCheckBox>(editor, name), Qt::LeftButton);
        // Waiting after each press lets the next press act on boxes the refresh has already
        // updated.
        waitForRefresh(editor);
    }
    // The editor writes into the scenario it was given, so the result is read from there and not
    // from the boxes.
    QTEST(int(scenario.days), "expected");
    QTEST(groupStates(editor), "statesAfter");
    QFETCH(QString, titleEnd);
    QVERIFY2(title(editor).endsWith(titleEnd), qPrintable(title(editor)));
}

void TestSceneryEditor::dayBoxes_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("states");

    // 0x1F plus Sunday's bit 6 gives 0x5F: Work Days checked, Weekend and All Days partly checked.
    QTest::newRow("checking Sunday") << 0x1F << "soCb" << 0x5F << "PCP";
    // 0x7F without Wednesday's bit 2 gives 0x7B, which leaves Work Days partly and Weekend fully
    // checked.
    QTest::newRow("unchecking Wednesday") << 0x7F << "miCb" << 0x7B << "PPC";
    QTest::newRow("checking the last missing day") << 0x3F << "soCb" << 0x7F << "CCC";
}

void TestSceneryEditor::dayBoxes()
{
    QFETCH(int, days);
    QFETCH(QString, clicked);
    Settings settings;
    Scenario scenario(7, static_cast<unsigned char>(days), 0, 0);
    SceneryEditor editor(nullptr, &scenario, &settings);
    editor.show();
    waitForRefresh(editor);
    QTest::mouseClick(child<QCheckBox>(editor, clicked), Qt::LeftButton);
    // The byte is already changed by the click itself; only the group boxes wait for the refresh.
    QTEST(int(scenario.days), "expected");
    waitForRefresh(editor);
    QTEST(groupStates(editor), "states");
}

void TestSceneryEditor::dateScenarioKeepsDateUntilDaysAreChosen()
{
    Settings settings;
    // No day is set, only month 12 and day of month 24, so the title shows that date and all three
    // group boxes are unchecked.
    Scenario scenario(7, 0, 12, 24);
    SceneryEditor editor(nullptr, &scenario, &settings);
    editor.show();
    waitForRefresh(editor);
    QCOMPARE(groupStates(editor), QStringLiteral("UUU"));
    QVERIFY2(title(editor).endsWith(QStringLiteral(": 24. December")), qPrintable(title(editor)));
    QCOMPARE(int(scenario.month), 12);

    // Checking a day turns the scenario into a day scenario, so month and day of month drop to 0
    // at once.
    QTest::mouseClick(child<QCheckBox>(editor, "moCb"), Qt::LeftButton);
    QCOMPARE(int(scenario.days), 0x01);
    QCOMPARE(int(scenario.month), 0);
    QCOMPARE(int(scenario.dom), 0);
    QVERIFY2(title(editor).endsWith(QStringLiteral(": Monday")), qPrintable(title(editor)));

    // Unchecking a day leaves a date alone.
    Scenario dated(7, 0x01, 12, 24);
    // Both editors share one Settings object; this one starts from Monday checked together with a
    // date.
    SceneryEditor second(nullptr, &dated, &settings);
    second.show();
    waitForRefresh(second);
    QTest::mouseClick(child<QCheckBox>(second, "moCb"), Qt::LeftButton);
    QCOMPARE(int(dated.days), 0);
    QCOMPARE(int(dated.month), 12);
    QCOMPARE(int(dated.dom), 24);
}

void TestSceneryEditor::closingStoresGeometry_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");

    QTest::newRow("OK") << "ok" << int(QDialog::Accepted);
    QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    QTest::newRow("window closed") << "close" << int(QDialog::Rejected);
    // Enter keeps the edit, even while the Cancel button has the focus.
    QTest::newRow("Enter on the Cancel button") << "enter on cancel" << int(QDialog::Accepted);
    // Enter on a focused day box also accepts the dialog.
    QTest::newRow("Enter on a day box") << "enter on day" << int(QDialog::Accepted);
}

void TestSceneryEditor::closingStoresGeometry()
{
    QFETCH(QString, how);
    Settings settings;
    Scenario scenario(7);
    // -1 matches neither Accepted nor Rejected.
    int result = -1;
    {
        SceneryEditor editor(nullptr, &scenario, &settings);
        editor.setModal(true);
        editor.resize(700, 480);
        // A zero-delay single shot fires only once exec has started its own event loop, so each
        // way of closing acts on the running modal dialog.
        QTimer::singleShot(0, &editor, [&editor, how] {
            if (how == QLatin1String("ok")) {
                // Only a press is sent, with no release, so the button has to act on the press.
                QTest::mousePress(child<QPushButton>(editor, "okButton"), Qt::LeftButton);
            } else if (how == QLatin1String("cancel")) {
                QTest::mousePress(child<QPushButton>(editor, "cancelButton"), Qt::LeftButton);
            } else if (how == QLatin1String("escape")) {
                QTest::keyClick(&editor, Qt::Key_Escape);
            } else if (how == QLatin1String("close")) {
                editor.close();
            } else if (how == QLatin1String("enter on cancel")) {
                QTest::keyClick(child<QPushButton>(editor, "cancelButton"), Qt::Key_Return);
            } else {
                QTest::keyClick(child<QCheckBox>(editor, "moCb"), Qt::Key_Enter);
            }
        });
        // Nothing may block the test when the row's way does not close the dialog.
        ModalDeadline deadline(editor);
        result = editor.exec();
    }
    QTEST(result, "result");
    // Every way of closing, whether it accepts or rejects, must leave a stored geometry.
    QVERIFY(!settings.sceGeometry.empty());

    SceneryEditor next(nullptr, &scenario, &settings);
    // A new editor on the same Settings object takes back the 700 by 480 size set before.
    QCOMPARE(next.size(), QSize(700, 480));
}

void TestSceneryEditor::resizeFitsTheWholeDiagram()
{
    Settings settings;
    Scenario scenario(7);
    SceneryEditor editor(nullptr, &scenario, &settings);
    editor.show();
    auto* view = child<QGraphicsView>(editor, "graphicsView");
    // A wide, a wider and a tall size check that the fit holds whichever side limits it.
    for (const QSize& size : {QSize(803, 549), QSize(1200, 500), QSize(500, 900)}) {
        editor.resize(size);
        // Layout happens in later events, so this waits until the editor has the new size and the
        // view a size of its own.
        QTRY_VERIFY_WITH_TIMEOUT(view->size() != QSize() && editor.size() == size, 5000);
        const QSize shown = view->viewport()->size();
        // The scale must be the smaller of the two ratios between the viewport and the 1517 by 788
        // area; a viewport of 1517 by 394 would give min(1.0, 0.5) = 0.5, limited by the height.
        QCOMPARE(view->transform().m11(), std::min(shown.width() / 1517.0, shown.height() / 788.0));
        // Mapping the viewport's rectangle back into scene coordinates gives the area visible at
        // that scale.
        const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
        // One unit of slack on each side allows for rounding in the mapping.
        QVERIFY2(visible.adjusted(-1, -1, 1, 1).contains(QRectF(0, 0, 1517, 788)),
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(visible.x()).arg(visible.y()).arg(visible.width()).arg(visible.height())));
    }
}

// QTEST_MAIN supplies main with an application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSceneryEditor)
#include "tst_sceneryeditor.moc"

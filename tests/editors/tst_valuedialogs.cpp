/*
 * Checks three small value dialogs by reaching their child widgets through object names: a
 * four-entry mode combo, a two-entry NTX combo, and a brightness slider with a percent label. Each
 * test compares what the widgets show with the dialog's public field after a set call or after a
 * change made on the widget itself. Set calls with values that have no entry fall back to a
 * default, and brightness values end on multiples of five between 20 and 100. The last test checks
 * that every dialog closes with the expected result on its OK and Cancel buttons and on Escape,
 * Return and Enter.
 */
#include "maxbrdialog.h"
#include "ncbmodedialog.h"
#include "ntxdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {

QComboBox* combo(QDialog& dialog, const char* name)
{
    // Returns null when no child of that class has the name.
    return dialog.findChild<QComboBox*>(QLatin1String(name));
}

QSlider* slider(MaxBrDialog& dialog)
{
    return dialog.findChild<QSlider*>(QStringLiteral("maxBrightnessSlider"));
}

QString valueText(MaxBrDialog& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("valueField"))->text();
}

} // namespace

class TestValueDialogs : public QObject
{
    Q_OBJECT
private slots:
    void modeEntries();
    void setNCBMode_data();
    void setNCBMode();
    void choosingModeEntry();
    void ntxEntries();
    void setNTX_data();
    void setNTX();
    void setMaxBrightness_data();
    void setMaxBrightness();
    void movingTheSliderSnaps_data();
    void movingTheSliderSnaps();
    void buttonsActWhenPressed_data();
    void buttonsActWhenPressed();
};

void TestValueDialogs::modeEntries()
{
    NCBModeDialog dialog(nullptr);
    QComboBox* entries = combo(dialog, "ncbModeCB");
    // The order matters, since setNCBMode values 0 to 3 select these entries by position.
    QCOMPARE(entries->count(), 4);
    QStringList texts;
    for (int i = 0; i < entries->count(); ++i)
        texts << entries->itemText(i);
    QCOMPARE(texts, (QStringList{"Automatic", "Scenario", "Remote Control", "Movement Detection"}));
    QCOMPARE(entries->currentIndex(), 0);
    // A new dialog shows index 0 and holds Automatic.
    QCOMPARE(dialog.mode, NCBModeDialog::NCBMode::Automatic);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Set NCB Mode"));
}

void TestValueDialogs::setNCBMode_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Automatic") << 0 << 0 << "Automatic";
    QTest::newRow("Scenario") << 1 << 1 << "Scenario";
    QTest::newRow("Remote Control") << 2 << 2 << "Remote Control";
    QTest::newRow("Movement Detection") << 3 << 3 << "Movement Detection";
    // Values outside 0 to 3 store Automatic (0) and select its entry.
    QTest::newRow("7 is no entry") << 7 << 0 << "Automatic";
    QTest::newRow("-1 is no entry") << -1 << 0 << "Automatic";
}

void TestValueDialogs::setNCBMode()
{
    QFETCH(int, preset);
    QFETCH(int, stored);
    QFETCH(QString, shown);

    NCBModeDialog dialog(nullptr);
    // From another entry, so that the selection really changes.
    dialog.setNCBMode(NCBModeDialog::NCBMode::Scenario);
    // The int is cast to the enum without a check, so out-of-range values reach setNCBMode as they
    // are.
    dialog.setNCBMode(NCBModeDialog::NCBMode(preset));
    QCOMPARE(int(dialog.mode), stored);
    QCOMPARE(combo(dialog, "ncbModeCB")->currentText(), shown);
}

void TestValueDialogs::choosingModeEntry()
{
    NCBModeDialog dialog(nullptr);
    dialog.setNCBMode(NCBModeDialog::NCBMode::Scenario);
    // Choosing index 2 on the combo updates the dialog's mode with no setter call.
    combo(dialog, "ncbModeCB")->setCurrentIndex(2);
    QCOMPARE(dialog.mode, NCBModeDialog::NCBMode::RemoteControl);
    // Index -1 clears the selection; the mode keeps its last value.
    combo(dialog, "ncbModeCB")->setCurrentIndex(-1);
    QCOMPARE(dialog.mode, NCBModeDialog::NCBMode::RemoteControl);
}

void TestValueDialogs::ntxEntries()
{
    NTXDialog dialog(nullptr);
    QComboBox* entries = combo(dialog, "ntxCB");
    QCOMPARE(entries->count(), 2);
    QCOMPARE(entries->itemText(0), QStringLiteral("1"));
    QCOMPARE(entries->itemText(1), QStringLiteral("4"));
    QCOMPARE(entries->currentIndex(), 0);
    // The field starts at 4 although the first entry, "1", is selected; the test pins this
    // starting pair.
    QCOMPARE(dialog.ntx, 4);
}

void TestValueDialogs::setNTX_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("1") << 1 << 1 << "1";
    QTest::newRow("4") << 4 << 4 << "4";
    // Values other than 1 and 4 store 4 and select the "4" entry.
    QTest::newRow("2 is no entry") << 2 << 4 << "4";
    QTest::newRow("0 is no entry") << 0 << 4 << "4";
}

void TestValueDialogs::setNTX()
{
    QFETCH(int, preset);
    QFETCH(int, stored);
    QFETCH(QString, shown);

    NTXDialog dialog(nullptr);
    dialog.setNTX(preset);
    QCOMPARE(dialog.ntx, stored);
    QCOMPARE(combo(dialog, "ntxCB")->currentText(), shown);
    // Switching to index 0 afterwards yields 1 in every row, whatever the preset did.
    combo(dialog, "ntxCB")->setCurrentIndex(0);
    QCOMPARE(dialog.ntx, 1);
}

void TestValueDialogs::setMaxBrightness_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("value");

    QTest::newRow("20") << 20 << 20;
    QTest::newRow("85") << 85 << 85;
    QTest::newRow("100") << 100 << 100;
    // Values between steps end on a multiple of five: 57 goes to 60, 21 to 20, 98 to 100.
    QTest::newRow("57 snaps up") << 57 << 60;
    QTest::newRow("21 snaps down") << 21 << 20;
    QTest::newRow("98 snaps up") << 98 << 100;
    // Values outside 20 to 100 are clamped to the nearer end.
    QTest::newRow("120 is clamped") << 120 << 100;
    QTest::newRow("10 is clamped") << 10 << 20;
    QTest::newRow("0 is clamped") << 0 << 20;
}

void TestValueDialogs::setMaxBrightness()
{
    QFETCH(int, preset);
    QFETCH(int, value);

    MaxBrDialog dialog(nullptr);
    // Before any set call the field is 0, outside the 20 to 100 range.
    QCOMPARE(dialog.maxBrightness, 0);
    dialog.setMaxBrightness(preset);
    QCOMPARE(dialog.maxBrightness, value);
    QCOMPARE(slider(dialog)->value(), value);
    // Slider, field and label must agree, the label showing the number followed by a percent sign.
    QCOMPARE(valueText(dialog), QString::number(value) + "%");
}

void TestValueDialogs::movingTheSliderSnaps_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("value");

    // Moving from 20 to 22 ends at 25, while moving from 40 to 21 ends at 20.
    QTest::newRow("dragged to 22") << 20 << "22" << 25;
    QTest::newRow("dragged to 21") << 40 << "21" << 20;
    // A single step from 20 or from 25 ends where it began; a page step from 20 ends at 30.
    QTest::newRow("arrow up from 20") << 20 << "single up" << 20;
    QTest::newRow("arrow up from 25") << 25 << "single up" << 25;
    QTest::newRow("page up from 20") << 20 << "page up" << 30;
    // The preset of 10 is clamped to 20 first, so this is a move from 20 to 57, which ends at 60.
    QTest::newRow("after a preset of 10") << 10 << "57" << 60;
}

void TestValueDialogs::movingTheSliderSnaps()
{
    QFETCH(int, preset);
    QFETCH(QString, move);
    QFETCH(int, value);

    MaxBrDialog dialog(nullptr);
    dialog.setMaxBrightness(preset);
    QSlider* bar = slider(dialog);
    // triggerAction steps the slider as the arrow or page keys would; any other move text is a
    // target value for setValue.
    if (move == QLatin1String("single up"))
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (move == QLatin1String("page up"))
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else
        bar->setValue(move.toInt());
    QCOMPARE(bar->value(), value);
    QCOMPARE(dialog.maxBrightness, value);
    QCOMPARE(valueText(dialog), QString::number(value) + "%");
}

void TestValueDialogs::buttonsActWhenPressed_data()
{
    QTest::addColumn<QString>("dialogKind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");

    for (const char* kind : {"mode", "ntx", "maxBr"}) {
        // Every dialog's OK button has the object name "pushButton"; three kinds times five ways
        // give fifteen rows.
        QTest::addRow("%s OK", kind) << kind << "pushButton" << int(QDialog::Accepted);
        QTest::addRow("%s Cancel", kind) << kind << "cancelButton" << int(QDialog::Rejected);
        QTest::addRow("%s Escape", kind) << kind << "escape" << int(QDialog::Rejected);
        QTest::addRow("%s Return", kind) << kind << "return" << int(QDialog::Accepted);
        QTest::addRow("%s Enter", kind) << kind << "enter" << int(QDialog::Accepted);
    }
}

void TestValueDialogs::buttonsActWhenPressed()
{
    QFETCH(QString, dialogKind);
    QFETCH(QString, action);
    QFETCH(int, result);

    // The dialog is owned here and destroyed when the test function returns.
    std::unique_ptr<QDialog> dialog;
    if (dialogKind == QLatin1String("mode"))
        dialog = std::make_unique<NCBModeDialog>(nullptr);
    else if (dialogKind == QLatin1String("ntx"))
        dialog = std::make_unique<NTXDialog>(nullptr);
    else
        dialog = std::make_unique<MaxBrDialog>(nullptr);
    // QDialog::Rejected is 0, so starting from -1 keeps a dialog that never closes from passing a
    // Rejected row.
    dialog->setResult(-1);
    dialog->show();
    // Waits until the window is shown, so the events below reach a visible window.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    if (action == QLatin1String("escape")) {
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    } else if (action == QLatin1String("return") || action == QLatin1String("enter")) {
        // Typed where the operator's keys go: the widget that has the focus.
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Return and Enter go to whatever widget holds the focus, so one must exist.
        QVERIFY(dialog->focusWidget() != nullptr);
        QTest::keyClick(dialog->focusWidget(), action == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Enter);
    } else {
        // The press alone ends the dialog, before any release.
        QTest::mousePress(dialog->findChild<QPushButton*>(action), Qt::LeftButton);
    }
    // QTest delivers the events synchronously, so result and visibility are already settled here.
    QCOMPARE(dialog->result(), result);
    QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(TestValueDialogs)
#include "tst_valuedialogs.moc"

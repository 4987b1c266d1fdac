/*
 * Edits the weekdays a scenario runs on, keeping three things in step: the scenario's day bitmask,
 * the check boxes and the name field. Each click changes the scenario first; adding days also
 * clears its month and day of month. The click then restarts a short single-shot timer, and its
 * timeout reads the mask back into every box, including the tri-state group boxes. The name field
 * shows the group's name with either a date or a text built from the mask. The window geometry
 * goes to the settings when the dialog is accepted or rejected.
 */
#include "sceneryeditor.h"

#include "group.h"
#include "layouttext.h"
#include "scenario.h"
#include "scenarioscene.h"
#include "settings.h"
#include "ui_sceneryeditor.h"

#include <QCheckBox>
#include <QStringList>
#include <QTimer>

namespace {

// Index i names the day of bit i in the mask, Monday at bit 0, as hasDay reads it.
const char* const dayNames[] = {
    QT_TRANSLATE_NOOP("SceneryEditor", "Monday"),   QT_TRANSLATE_NOOP("SceneryEditor", "Tuesday"),
    QT_TRANSLATE_NOOP("SceneryEditor", "Wednesday"), QT_TRANSLATE_NOOP("SceneryEditor", "Thursday"),
    QT_TRANSLATE_NOOP("SceneryEditor", "Friday"),   QT_TRANSLATE_NOOP("SceneryEditor", "Saturday"),
    QT_TRANSLATE_NOOP("SceneryEditor", "Sunday"),
};

const char* const monthNames[] = {
    QT_TRANSLATE_NOOP("SceneryEditor", "January"), QT_TRANSLATE_NOOP("SceneryEditor", "February"),
    QT_TRANSLATE_NOOP("SceneryEditor", "March"),   QT_TRANSLATE_NOOP("SceneryEditor", "April"),
    QT_TRANSLATE_NOOP("SceneryEditor", "May"),     QT_TRANSLATE_NOOP("SceneryEditor", "June"),
    QT_TRANSLATE_NOOP("SceneryEditor", "July"),    QT_TRANSLATE_NOOP("SceneryEditor", "August"),
    QT_TRANSLATE_NOOP("SceneryEditor", "September"), QT_TRANSLATE_NOOP("SceneryEditor", "October"),
    QT_TRANSLATE_NOOP("SceneryEditor", "November"), QT_TRANSLATE_NOOP("SceneryEditor", "December"),
};

constexpr int dayCount = 7;
constexpr int monthCount = 12;

// With Monday at bit 0, work days are bits 0 to 4 (Monday to Friday), the weekend is bits 5 and 6,
// and all days is the union of the two.
constexpr unsigned noDays = 0x00;
constexpr unsigned allDays = 0x7f;
constexpr unsigned workDays = 0x1f;
constexpr unsigned weekend = 0x60;

constexpr int refreshDelayMs = 20;

bool hasDay(unsigned days, int i)
{
    // Bits at 7 or above are never reported, so a day index one past Sunday returns false and ends
    // the run scan in dayRunsName.
    return i < dayCount && (days & (1u << i)) != 0;
}

} // namespace

SceneryEditor::SceneryEditor(QWidget* parent, Scenario* scenario, Settings* settings)
    : QDialog(parent)
    , ui(new Ui_SceneryEditor)
    , scenario(scenario)
    , dayBoxes{}
    , refreshTimer(new QTimer(this))
    , scene(nullptr)
    , settings(settings)
{
    ui->setupUi(this);
    ui->nameField->setText(getSceneryName(scenario));
    ui->graphicsView->setBackgroundBrush(QBrush(Qt::blue, Qt::SolidPattern));
    // The boxes must stay in day order: box i toggles bit i.
    QCheckBox* const boxes[dayCount] = {ui->moCb, ui->diCb, ui->miCb, ui->doCb, ui->frCb, ui->saCb, ui->soCb};
    for (int i = 0; i < dayCount; ++i) {
        QCheckBox* box = boxes[i];
        dayBoxes[i] = box;
        box->setChecked(hasDay(scenario->days, i));
        // Box i's own bit, for example Saturday (i = 5) gives 0x20.
        const auto mask = static_cast<unsigned char>(1u << i);
        connect(box, &QCheckBox::clicked, this, [this, box, mask] { on_day_clicked(box, mask); });
    }
    ui->dateCb->hide();
    ui->monthCombo->hide();
    ui->dayCombo->hide();
    scene = new ScenarioScene(this, scenario, ui->graphicsView);
    ui->graphicsView->setScene(scene);
    if (!settings->sceGeometry.empty())
        restoreGeometry(LayoutText::toLayout(settings->sceGeometry));
    refreshTimer->setSingleShot(true);
    connect(refreshTimer, &QTimer::timeout, this, &SceneryEditor::on_updateState);
    // The first refresh fills the group boxes once the event loop runs.
    refreshTimer->start(refreshDelayMs);
}

SceneryEditor::~SceneryEditor()
{
    delete ui;
    delete refreshTimer;
    delete scene;
}

void SceneryEditor::on_day_clicked(QCheckBox* box, unsigned char mask)
{
    if (box->isChecked()) {
        scenario->days |= mask;
        // A scenario with days is no longer tied to a date, so getSceneryName shows the weekdays
        // again.
        scenario->month = 0;
        scenario->dom = 0;
    } else {
        // The cast keeps the inverted mask within the byte the days are stored in.
        scenario->days &= static_cast<unsigned char>(~mask);
    }
    ui->nameField->setText(getSceneryName(scenario));
    restartRefresh();
}

void SceneryEditor::setInfo(QString text)
{
    ui->infoField->setText(text);
}

void SceneryEditor::save()
{
    settings->sceGeometry = LayoutText::fromLayout(saveGeometry());
}

void SceneryEditor::accept()
{
    save();
    QDialog::accept();
}

void SceneryEditor::reject()
{
    save();
    QDialog::reject();
}

void SceneryEditor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Keeps the map fitted to the view's new size.
    scene->fitInView();
}

void SceneryEditor::on_cancelButton_pressed()
{
    reject();
}

void SceneryEditor::on_okButton_pressed()
{
    accept();
}

void SceneryEditor::on_masterCb_pressed()
{
    // "All Days" replaces the days rather than adding to them.
    if (ui->masterCb->checkState() == Qt::Checked) {
        scenario->days = 0;
    } else {
        scenario->days = allDays;
        scenario->month = 0;
        scenario->dom = 0;
    }
}

void SceneryEditor::on_masterCb_released()
{
    restartRefresh();
}

void SceneryEditor::on_workDayCb_pressed()
{
    toggleDays(ui->workDayCb, workDays);
}

void SceneryEditor::on_workDayCb_released()
{
    restartRefresh();
}

void SceneryEditor::on_weekendCb_pressed()
{
    toggleDays(ui->weekendCb, weekend);
}

void SceneryEditor::on_weekendCb_released()
{
    restartRefresh();
}

void SceneryEditor::toggleDays(QCheckBox* box, unsigned char mask)
{
    // Reads the state from before the toggle, as in on_masterCb_pressed. For example, days 0x21
    // (Monday, Saturday) with the weekend box partly checked become 0x61.
    if (box->checkState() == Qt::Checked) {
        scenario->days &= static_cast<unsigned char>(~mask);
    } else {
        scenario->days |= mask;
        scenario->month = 0;
        scenario->dom = 0;
    }
}

void SceneryEditor::restartRefresh()
{
    // Restarting the timer pushes the refresh back, so quick clicks refresh once, 20 ms after the
    // last one.
    update();
    refreshTimer->start(refreshDelayMs);
}

// Sets the boxes from the days; the scenario itself is left alone.
void SceneryEditor::on_updateState()
{
    ui->monthCombo->hide();
    ui->dayCombo->hide();
    const unsigned days = scenario->days;
    if (days == allDays)
        ui->masterCb->setCheckState(Qt::Checked);
    else
        ui->masterCb->setCheckState(days == noDays ? Qt::Unchecked : Qt::PartiallyChecked);
    showMaskState(ui->workDayCb, days, workDays);
    showMaskState(ui->weekendCb, days, weekend);
    for (int i = 0; i < dayCount; ++i)
        dayBoxes[i]->setChecked(hasDay(days, i));
    ui->nameField->setText(getSceneryName(scenario));
}

void SceneryEditor::showMaskState(QCheckBox* box, unsigned days, unsigned mask)
{
    const unsigned set = days & mask;
    // For example, days 0x21 against the work-day mask leave 0x01, which is neither empty nor the
    // whole mask, so the box is partly checked.
    box->setCheckState(set == 0 ? Qt::Unchecked : set == mask ? Qt::Checked : Qt::PartiallyChecked);
}

QString SceneryEditor::getSceneryName(const Scenario* s)
{
    const QString group = Group::fromId(s->grId).getQName();
    // A date is shown only when both month and day of month are set; otherwise the weekdays are
    // shown.
    if (s->month != 0 && s->dom != 0)
        return QStringLiteral("%1: %2").arg(group, dateName(s->dom, s->month));
    return QStringLiteral("%1: %2").arg(group, weekdaysName(s->days));
}

QString SceneryEditor::getDayName(int i)
{
    return i >= 0 && i < dayCount ? tr(dayNames[i]) : QString();
}

QString SceneryEditor::getMonthName(int i)
{
    return i >= 0 && i < monthCount ? tr(monthNames[i]) : QString();
}

QString SceneryEditor::dateName(unsigned dom, unsigned month)
{
    // A month number from outside (an NCB, a file) that names no month is shown as a number.
    const QString monthText = month <= monthCount ? getMonthName(int(month) - 1) : QString::number(month);
    // The day of month comes first, for example "5. March".
    return QStringLiteral("%1. %2").arg(dom).arg(monthText);
}

QString SceneryEditor::weekdaysName(unsigned days)
{
    // Only exact matches get a set name: 0x1f reads "Work days", but 0x1e falls through to the run
    // text.
    switch (days) {
    case noDays:
        return tr("Never");
    case allDays:
        return tr("Always");
    case workDays:
        return tr("Work days");
    case weekend:
        return tr("Weekend");
    default:
        return dayRunsName(days);
    }
}

// Joins consecutive days into runs. For example, 0x1d (Monday, Wednesday to Friday) gives "Monday,
// Wednesday - Friday", and 0x03 gives "Monday, Tuesday".
QString SceneryEditor::dayRunsName(unsigned days)
{
    QStringList runs;
    for (int first = 0; first < dayCount; ++first) {
        if (!hasDay(days, first))
            continue;
        int last = first;
        while (hasDay(days, last + 1))
            ++last;
        QString run = getDayName(first);
        if (last - first >= 2)
            run += QStringLiteral(" - ") + getDayName(last);
        else if (last - first == 1)
            run += QStringLiteral(", ") + getDayName(last);
        runs << run;
        // The loop's increment then moves to the day after the run, which is known to be unset.
        first = last;
    }
    return runs.join(QStringLiteral(", "));
}

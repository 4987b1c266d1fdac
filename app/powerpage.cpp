/*
 * Fills the power page from a unit's consumption records and sends the driver requests that change
 * them. update picks the selected group's unit, or else the current one, downloads when powerValid
 * is false, and then shows either the group's record or the unit's sum through PowerFigures;
 * redraw shows without asking. A download decodes the reply with PowerDownload, and only a
 * complete decode replaces powerInfo and sets powerValid. Every request or box may run an event
 * loop, so an ActionTarget taken beforehand tells through stillCurrent whether the page may still
 * use what comes back.
 */
#include "powerpage.h"
#include "actiontarget.h"
#include "driverrequest.h"
#include "pressedbutton.h"
#include "reportedaction.h"

#include "driverprotocol.h"
#include "globals.h"
#include "group.h"
#include "groupsperunit.h"
#include "powerdownload.h"
#include "powerfigures.h"
#include "settings.h"
#include "ui_mainwindow.h"
#include "wattage.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMessageBox>

#include <utility>

namespace {

const QString sinceFormat = QStringLiteral("dd.MM.yyyy hh:mm");
const QString storedSinceFormat = QStringLiteral("yyyyMMddhhmm");

bool hasNothingToShow(const NCB& ncb)
{
    // A unit without a channel, or whose first address byte is zero, gets an empty page and no
    // request.
    return ncb.channel < 0 || ncb.ip[0] == 0;
}

// Overloads for both signednesses, so each PowerFigures field goes to the matching
// QString::number.
QString number(std::uint64_t value)
{
    return QString::number(quint64(value));
}

QString number(std::int64_t value)
{
    return QString::number(qint64(value));
}

} // namespace

PowerPage::PowerPage(PageContext context, const Ui_MainWindow& form)
    : context(std::move(context))
    , wattField(form.pc_A)
    , dimmedWattField(form.pc_B)
    , brightnessField(form.pc_C)
    , totalFullField(form.pc_D)
    , totalDimmedField(form.pc_E)
    , totalSavingField(form.pc_F)
    , periodFullField(form.pc_G)
    , periodDimmedField(form.pc_H)
    , periodSavingField(form.pc_I)
    , sinceLabel(form.pc_since_label)
    , setPowerButton(form.setPowerButton)
    , tableButton(form.pc_table_button)
{
}

NCB& PowerPage::shownNCB() const
{
    // A selected group wins, so the page shows the unit that group belongs to.
    if (const Group* group = context.selectedGroup())
        return group->getNCB();
    return *currentNCB;
}

void PowerPage::update()
{
    NCB& ncb = shownNCB();
    if (hasNothingToShow(ncb)) {
        clear();
        return;
    }
    if (!ncb.powerValid) {
        // A successful download shows the page itself; after a lost link the page is the
        // next link's.
        const ActionTarget target(context);
        // On success download calls update itself, which shows the page; the clear below only runs
        // when the records are still invalid.
        download(ncb);
        if (target.stillCurrent() && !ncb.powerValid)
            clear();
        return;
    }
    show(ncb);
}

void PowerPage::redraw()
{
    const NCB& ncb = shownNCB();
    if (hasNothingToShow(ncb) || !ncb.powerValid)
        clear();
    else
        show(ncb);
}

void PowerPage::show(const NCB& ncb)
{
    if (const Group* group = context.selectedGroup()) {
        // Records are keyed by the group id from channel and index; a group without a record
        // passes PowerConsumptionInfo::Null instead.
        const auto found = ncb.powerInfo.find(Group::idOf(group->channel, group->index));
        showRecord(found != ncb.powerInfo.end() ? found->second : PowerConsumptionInfo::Null);
        // Setting the wattage needs a group, so the button is enabled only while one is selected.
        setPowerButton->setEnabled(true);
    } else {
        showUnit(ncb.powerInfo);
        setPowerButton->setEnabled(false);
    }
    const QString since = ncb.since.isNull() ? tr("ever") : ncb.since.toString(sinceFormat);
    sinceLabel->setText(QString::fromStdString(since_label_template).arg(since));
}

void PowerPage::showRecord(const PowerConsumptionInfo& record)
{
    // A negative group id stands for no record, and the page is emptied.
    if (record.grId < 0) {
        clear();
        return;
    }
    const PowerFigures::Figures figures = PowerFigures::ofRecord(record);
    showFigures(figures);
    // Made visible again here, because showUnit hides it.
    brightnessField->setVisible(true);
    brightnessField->setText(number(figures.brightnessPercent));
}

void PowerPage::showUnit(const PowerConsumptionInfoSet& records)
{
    showFigures(PowerFigures::ofUnit(records));
    brightnessField->setVisible(false);
    brightnessField->clear();
}

void PowerPage::showFigures(const PowerFigures::Figures& figures)
{
    wattField->setText(number(figures.watt));
    dimmedWattField->setText(number(figures.dimmedWatt));
    totalFullField->setText(number(figures.totalFull));
    totalDimmedField->setText(number(figures.totalDimmed));
    totalSavingField->setText(number(figures.totalSaving));
    periodFullField->setText(number(figures.periodFull));
    periodDimmedField->setText(number(figures.periodDimmed));
    periodSavingField->setText(number(figures.periodSaving));
}

std::array<QLineEdit*, 9> PowerPage::figureFields() const
{
    // Listed in form order, so clear can empty all nine fields in one loop.
    return {wattField,        dimmedWattField, brightnessField,   totalFullField,   totalDimmedField,
            totalSavingField, periodFullField, periodDimmedField, periodSavingField};
}

void PowerPage::clear()
{
    for (QLineEdit* field : figureFields())
        field->clear();
    sinceLabel->clear();
}

void PowerPage::download(NCB& ncb)
{
    // Without a link or a channel nothing is asked and powerValid stays as it was.
    if (context.link() == nullptr || ncb.channel < 0)
        return;
    DriverRequest request(context, context.window, tr("Download Power Consumption"));
    if (!request.send({{"cmd", DriverProtocol::Cmd::pcDownload}, {"ch", ncb.channel}})) {
        // A link that ended meanwhile took the unit with it.
        if (request.stillCurrent())
            redraw();
        return;
    }
    // decode reads the reply against this unit; only Complete carries records, and the other
    // statuses carry the count or the text that failed.
    PowerDownload::Outcome download = PowerDownload::decode(request.result(), ncb);
    switch (download.status) {
    case PowerDownload::Status::WrongCount:
        // Both error boxes return without touching powerInfo or powerValid.
        QMessageBox::critical(context.window, tr("Error"),
                              tr("Invalid number of groups: (%1)").arg(download.count), QMessageBox::Ok);
        return;
    case PowerDownload::Status::BadRecord:
        QMessageBox::critical(context.window, tr("Error"),
                              tr("Invalid power consumption info: \"%1\"").arg(download.badText),
                              QMessageBox::Ok);
        return;
    case PowerDownload::Status::Complete:
        break;
    }
    // The old records are replaced whole; update then finds powerValid set and shows them without
    // a second download.
    ncb.powerInfo = std::move(download.records);
    ncb.powerValid = true;
    update();
}

void PowerPage::download(PowerConsumptionInfoSet& set, bool force)
{
    // Emptied first, and again when the link ends, so a caller never gets records from a link that
    // ended.
    set.clear();
    // force marks every unit that has a channel as invalid, so the loop below downloads each of
    // them again.
    if (force) {
        for (NCB& ncb : ncbs.units) {
            if (ncb.channel >= 0)
                ncb.powerValid = false;
        }
    }
    const ActionTarget target(context);
    for (std::size_t n = 0; n < ncbs.units.size(); ++n) {
        NCB& ncb = ncbs.units[n];
        if (ncb.channel < 0)
            continue;
        for (unsigned i = 0; i < groupsPerUnit; ++i) {
            const Group& group = ncb.getGroup(i);
            // Only groups that have a channel and a groupArea take part.
            if (group.channel < 0 || !group.groupArea)
                continue;
            // The unit's first such group triggers its download; its later groups find powerValid
            // set and are only copied.
            if (!ncb.powerValid)
                download(ncb);
            // The records of a link that ended are not shown.
            if (!target.stillCurrent()) {
                set.clear();
                return;
            }
            // A failed download skips this unit's remaining groups; the next unit is still tried.
            if (!ncb.powerValid)
                break;
            const int id = Group::idOf(group.channel, group.index);
            const auto found = ncb.powerInfo.find(id);
            // A group without a record gets an empty one carrying only its id. For example, with
            // groups 0 and 3 shown and a record only for 0, the set holds both ids.
            PowerConsumptionInfo record;
            record.grId = id;
            set.emplace(id, found != ncb.powerInfo.end() ? found->second : record);
        }
    }
    // Afterwards the page shows its own unit again, downloading it if its records are still
    // invalid.
    update();
}

void PowerPage::deletePeriod(QWidget* parent)
{
    if (context.link() == nullptr)
        return;
    const ActionTarget target(context);
    // The box runs an event loop, so the link is checked again after the answer.
    if (QMessageBox::question(parent, tr("Enquiry"), tr("Delete data for this periode?"),
                              QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes
        || !target.stillCurrent())
        return;
    // One timestamp for all units, so every period cleared here starts at the same minute.
    const QDateTime now = QDateTime::currentDateTime();
    // Stored after each unit: the file holds every period started so far, whatever ends the loop.
    for (std::size_t n = 0; n < ncbs.units.size() && target.stillCurrent(); ++n) {
        // A unit that refused keeps its old start and causes no save; a failed save shows an error
        // box, and the loop goes on.
        if (clearPeriodOf(ncbs.units[n], now, parent))
            runReported(context.window, [this] { context.settings()->save(Settings::settings_t::ncb); });
    }
    // refreshPage rather than update, so a pending request is not crossed.
    context.refreshPage();
}

bool PowerPage::clearPeriodOf(NCB& ncb, const QDateTime& now, QWidget* parent)
{
    DriverRequest request(context, parent, tr("Delete Power Consumption Information"));
    if (!request.send({{"cmd", DriverProtocol::Cmd::pcClear}, {"ch", ncb.channel}}))
        return false;
    // Both the shown start and the stored record take the new time; the stored text is the
    // minute-precise form that linking the site records parses back.
    ncb.since = now;
    const auto stored = ncbs.infos.find(ncb.addressKey());
    // Only an existing record is updated; none is created here.
    if (stored != ncbs.infos.end())
        stored->second.since = now.toString(storedSinceFormat).toStdString();
    return true;
}

void PowerPage::setPower()
{
    // Held for the whole method, because the error box and the request may run loops that take the
    // release away from the button.
    const PressedButton press(setPowerButton);
    const Group* group = context.selectedGroup();
    if (group == nullptr)
        return;
    const Wattage::Entry entry = Wattage::read(wattField->text());
    if (!entry.valid) {
        QMessageBox::critical(context.window, tr("Error"),
                              tr("Invalid wattage (0..65535): \"%1\"").arg(entry.shown), QMessageBox::Ok);
        return;
    }
    NCB& ncb = group->getNCB();
    DriverRequest request(context, context.window, tr("Set Wattage"));
    // Group numbers are one-based in the command and the index is zero-based: index 2 is sent as
    // grNo 3.
    if (!request.send({{"cmd", DriverProtocol::Cmd::setPC},
                       {"data", QJsonObject{{"grNo", int(group->index) + 1}, {"watt", entry.watt}}}}))
        return;
    // Downloaded again so the page shows the figures as the unit now reports them.
    download(ncb);
}

void PowerPage::query()
{
    NCB& ncb = shownNCB();
    if (hasNothingToShow(ncb))
        return;
    // Invalidated first, so a failed download leaves the page empty instead of showing old
    // figures.
    ncb.powerValid = false;
    download(ncb);
    context.refreshPage();
}

void PowerPage::downloadForTable(PowerConsumptionInfoSet& records)
{
    // Up again before the table opens, also when nothing was downloaded: the table has requests
    // of its own.
    PressedButton press(tableButton);
    // force: the table gets every unit's figures fresh from the driver.
    download(records, true);
    press.end();
}

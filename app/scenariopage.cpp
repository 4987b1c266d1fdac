/*
 * Keeps the scenario page's list in step with the current unit's scenario lists. With a group
 * selected, the list model shows that group's own list; otherwise it shows a merged copy in
 * allSceneries. Adding, editing and removing change the shown list and set sceneriesChanged, and
 * edits made in the merged copy are carried into the owning group's list by uuid. Download
 * replaces every list from the driver's reply and upload sends them all, while export and import
 * move one group's list through a scenario file. Each dialog or box runs an event loop, so an
 * ActionTarget taken before it decides whether the result is still applied.
 */
#include "scenariopage.h"
#include "actiontarget.h"
#include "driverrequest.h"
#include "failure.h"
#include "pressedbutton.h"
#include "reportedaction.h"

#include "driverprotocol.h"
#include "filedialog.h"
#include "filedialogfolder.h"
#include "globals.h"
#include "group.h"
#include "ncb.h"
#include "regularfile.h"
#include "scenariofile.h"
#include "scene.h"
#include "sceneryeditor.h"
#include "scenerylistmodel.h"
#include "sceneryrecords.h"
#include "ui_mainwindow.h"
#include "wholefilewriter.h"

#include <QJsonArray>
#include <QMessageBox>
#include <QStringList>
#include <QVector>

#include <iterator>
#include <utility>

namespace {

void removeByUuid(SceneryList& list, const QUuid& uuid)
{
    // A missing uuid is ignored, so removing from a list that lacks the scenario does nothing.
    const auto found = list.find(uuid);
    if (found != list.end())
        list.erase(found);
}

// The scenario's own group list, for changes made in the merged list.
SceneryList* ownListOf(const Scenario& scenario)
{
    // A negative id belongs to no group, and a unit without a channel owns no lists, so nothing is
    // carried over.
    if (scenario.grId < 0)
        return nullptr;
    NCB& owner = Group::getNCB(scenario.grId);
    if (owner.channel < 0)
        return nullptr;
    // indexOf gives the group's slot within its unit, the same index that scenarios is indexed by.
    return &owner.scenarios[Group::indexOf(scenario.grId)];
}

QByteArray readScenarioFile(const QString& path)
{
    QByteArray text;
    // anySize lifts the size limit; any problem goes to fail with the path and the reason.
    const RegularFile::Problem problem = RegularFile::read(path, RegularFile::anySize, text);
    if (problem != RegularFile::Problem::None)
        fail(ScenarioPage::tr("Unable to read file \"%1\": %2").arg(path, RegularFile::reason(problem)));
    return text;
}

// One text for every record refused for its group number: a reply may bring thousands.
QString refusedRecordsText(const QVector<int>& groupNumbers)
{
    // At most five distinct numbers are named. For example, [7, 7, 9, 12, 3, 4, 8, 10] collects 7,
    // 9, 12, 3, 4, 8, stops at the sixth, and shows "7, 9, 12, 3, 4, ...".
    const int namedAtMost = 5;
    QStringList named;
    for (int number : groupNumbers) {
        const QString text = QString::number(number);
        // Duplicates are named once, so many records of one group give a single number.
        if (!named.contains(text))
            named << text;
        if (named.size() > namedAtMost)
            break;
    }
    if (named.size() > namedAtMost)
        named.last() = QStringLiteral("...");
    // One distinct number reads as singular even when it was refused many times.
    QString text = named.size() == 1
        ? ScenarioPage::tr("Invalid group number ") + named.first()
        : ScenarioPage::tr("Invalid group numbers %1").arg(named.join(QLatin1String(", ")));
    // The count is of records, not of distinct numbers: [7, 7] names 7 once and reports two
    // records refused.
    if (groupNumbers.size() > 1)
        text += QLatin1Char('\n') + ScenarioPage::tr("Records refused: %1").arg(groupNumbers.size());
    return text;
}

} // namespace

ScenarioPage::ScenarioPage(PageContext context, const Ui_MainWindow& form, Scene* siteMap, SceneryListModel* list)
    : context(std::move(context))
    , siteMap(siteMap)
    , listModel(list)
    , listView(form.scenariosList)
    , addButton(form.addScenarioButton)
    , removeButton(form.removeScenarioButton)
    , deleteButton(form.deleteSceneryButton)
    , downloadButton(form.downloadSceneryButton)
    , uploadButton(form.uploadSceneryButton)
    , exportButton(form.exportSceneryButton)
    , importButton(form.importSceneryButton)
{
}

const Group* ScenarioPage::selectedGroup() const
{
    return context.selectedGroup();
}

SceneryList& ScenarioPage::shownSceneries()
{
    // With a group selected, the unit's own list is shown and edited in place.
    if (selectedGroup() != nullptr)
        return currentNCB->scenarios[selectedGroup()->index];
    return allSceneries;
}

void ScenarioPage::update()
{
    if (currentNCB->channel < 0)
        return;
    // Rebuilt on every update; edits to the copy reach the group lists only where editScenario and
    // removeScenario carry them over.
    if (selectedGroup() == nullptr)
        allSceneries = SceneryList::merged(currentNCB->scenarios, int(std::size(currentNCB->scenarios)));
    listModel->setScenarios(&shownSceneries());
}

void ScenarioPage::clear()
{
    listModel->setScenarios(nullptr);
}

void ScenarioPage::addScenario()
{
    const PressedButton press(addButton);
    // A scenario belongs to one group, so adding needs a selection and a unit with a channel.
    if (selectedGroup() == nullptr || currentNCB->channel < 0)
        return;
    // The new scenario carries the group's id, from which ownListOf later finds its list.
    Scenario scenario(Group::idOf(selectedGroup()->channel, selectedGroup()->index));
    const ActionTarget target(context);
    SceneryEditor editor(context.window, &scenario, context.settings());
    editor.setModal(true);
    // A link that ended while the editor was open discards the new scenario.
    if (editor.exec() != QDialog::Accepted || !target.stillCurrent())
        return;
    SceneryList& list = shownSceneries();
    list.insert(scenario);
    currentNCB->sceneriesChanged = true;
    listModel->setScenarios(&list);
}

void ScenarioPage::editScenario(const QModelIndex& index)
{
    if (currentNCB->channel < 0)
        return;
    // An invalid index has row -1, which the cast to unsigned below would turn into a huge row.
    if (index.row() < 0)
        return;
    const auto chosen = shownSceneries().at(unsigned(index.row()));
    if (chosen == shownSceneries().end())
        return;
    // edited is what the editor changes; saved puts the entry back when the edit is cancelled.
    Scenario edited = *chosen;
    const Scenario saved = *chosen;

    // Taken out and put back only afterwards: nothing of the list is held across the editor.
    const ActionTarget target(context);
    SceneryEditor editor(context.window, &edited, context.settings());
    editor.setModal(true);
    const bool accepted = editor.exec() == QDialog::Accepted;
    if (!target.stillCurrent())
        return;
    SceneryList& shown = shownSceneries();
    // Removed by uuid and inserted again: the edited version when accepted, else the saved one as
    // it was.
    removeByUuid(shown, saved.uuid);
    shown.insert(accepted ? edited : saved);
    // An edit in the merged copy is carried to the owning group's list, and only when that list
    // still holds the scenario.
    if (selectedGroup() == nullptr && accepted) {
        if (SceneryList* own = ownListOf(saved)) {
            if (own->find(saved.uuid) != own->end()) {
                removeByUuid(*own, saved.uuid);
                own->insert(edited);
            }
        }
    }
    if (accepted)
        currentNCB->sceneriesChanged = true;
    listModel->setScenarios(&shown);
}

void ScenarioPage::removeScenario()
{
    const PressedButton press(removeButton);
    if (currentNCB->channel < 0)
        return;
    const int row = listView->currentIndex().row();
    if (row < 0)
        return;
    const auto chosen = shownSceneries().at(unsigned(row));
    if (chosen == shownSceneries().end())
        return;
    // Copied before the box, whose loop may change the list.
    const Scenario removed = *chosen;
    const ActionTarget target(context);
    const QString question = tr("%1 delete?").arg(SceneryEditor::getSceneryName(&removed));
    const bool confirmed =
        QMessageBox::question(context.window, tr("Enquiry"), question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
    // After a lost link nothing is touched, not even the model.
    if (!target.stillCurrent())
        return;
    SceneryList& shown = shownSceneries();
    if (confirmed) {
        removeByUuid(shown, removed.uuid);
        // As with editing, removing from the merged copy also removes from the group's own list.
        if (selectedGroup() == nullptr) {
            if (SceneryList* own = ownListOf(removed))
                removeByUuid(*own, removed.uuid);
        }
        currentNCB->sceneriesChanged = true;
    }
    listModel->setScenarios(&shown);
}

void ScenarioPage::deleteScenarios()
{
    const PressedButton press(deleteButton);
    if (currentNCB->channel < 0)
        return;
    const QString what = selectedGroup() != nullptr ? tr("group") : tr("NCB");
    const ActionTarget target(context);
    if (QMessageBox::question(context.window, QString(), tr("Delete complete scenario for this %1?").arg(what),
                              QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes
        || !target.stillCurrent())
        return;
    // Set before either branch, since both discard scenarios that the unit still holds.
    currentNCB->sceneriesChanged = true;
    if (selectedGroup() != nullptr) {
        const unsigned index = selectedGroup()->index;
        currentNCB->scenarios[index].clear();
        const int id = Group::idOf(currentNCB->channel, index);
        // siteMap may be null; the context's choice below still refreshes the page.
        if (siteMap != nullptr)
            siteMap->setSelectGroup(id, false);
        context.chooseGroup(id);
    } else {
        for (SceneryList& list : currentNCB->scenarios)
            list.clear();
        // -1 chooses no group, so the page shows the merged, now empty, list.
        context.chooseGroup(-1);
    }
}

void ScenarioPage::downloadAndShow()
{
    const PressedButton press(downloadButton);
    // Choosing the same group, or none, afterwards makes the page show the downloaded lists.
    download();
    if (selectedGroup() != nullptr)
        context.chooseGroup(Group::idOf(currentNCB->channel, selectedGroup()->index));
    else
        context.chooseGroup(-1);
}

void ScenarioPage::download()
{
    if (context.link() == nullptr || currentNCB->channel < 0)
        return;
    DriverRequest request(context, context.window, tr("Download Scenery"));
    if (!request.send({{"cmd", DriverProtocol::Cmd::sceneryDownload}}))
        return;
    NCB& ncb = *currentNCB;
    // The lists are emptied only after a successful reply; a failed send keeps them.
    for (SceneryList& list : ncb.scenarios)
        list.clear();
    // Marked loaded and unchanged, so a later upload no longer asks before replacing.
    ncb.sceneriesLoaded = true;
    ncb.sceneriesChanged = false;
    const QJsonArray records = request.result().toArray();
    // Records are placed relative to the unit's first group id; the group numbers of refused
    // records come back for the box.
    const QVector<int> refused = SceneryRecords::addDownloaded(records, Group::idOf(ncb, 0), ncb.scenarios);
    if (!refused.isEmpty())
        QMessageBox::critical(context.window, tr("Error"), refusedRecordsText(refused), QMessageBox::Ok);
}

void ScenarioPage::upload()
{
    const PressedButton press(uploadButton);
    if (context.link() == nullptr || currentNCB->channel < 0 || !mayReplaceUnreadScenarios())
        return;
    DriverRequest request(context, context.window, tr("Upload Scenery"));
    if (request.send({{"cmd", DriverProtocol::Cmd::sceneryUpload},
                      {"data", SceneryRecords::forUpload(currentNCB->scenarios)}}))
        currentNCB->sceneriesChanged = false;
    // Asked apart from send's result: only a refusal gets this box.
    if (request.refused())
        QMessageBox::critical(context.window, tr("Error"), tr("Upload failed"), QMessageBox::Ok);
}

// The upload replaces all sixteen lists on the NCB, also scenarios that were never read here.
bool ScenarioPage::mayReplaceUnreadScenarios()
{
    if (currentNCB->sceneriesLoaded)
        return true;
    const ActionTarget target(context);
    const QString text = tr("The scenarios of NCB %1 were not downloaded.\nUpload replaces every scenario on "
                                        "it. Upload anyway?")
                             .arg(QString::fromStdString(currentNCB->toString()));
    // Both a yes and an unchanged link are needed; a lost link counts as no.
    return QMessageBox::question(context.window, tr("Enquiry"), text, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes
           && target.stillCurrent();
}

void ScenarioPage::exportScenarios()
{
    const PressedButton press(exportButton);
    if (currentNCB->channel < 0 || selectedGroup() == nullptr)
        return;
    // Errors from the dialog or the write end in an error box instead of leaving the slot.
    runReported(context.window, [this] { exportToFile(); });
}

void ScenarioPage::exportToFile()
{
    FileDialog dialog(context.window, QFileDialog::AcceptSave, tr("VELTO scenario files (*.vsc)"));
    dialog.setWindowTitle(tr("Exportiere scenario for %1").arg(selectedGroup()->getQName()));
    const ActionTarget target(context);
    // An empty selection counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() || !target.stillCurrent())
        return;
    FileDialogFolder::remember(dialog.selectedFiles().first());
    const QString path = ScenarioFile::withExtension(dialog.selectedFiles().first());
    // Only the selected group's list is written.
    const QByteArray text = ScenarioFile::write(currentNCB->scenarios[selectedGroup()->index]);
    const WholeFileWriter::Result result = WholeFileWriter::write(path, text);
    if (!result.written)
        fail(tr("Unable to write file \"%1\": %2").arg(path, result.reason));
}

void ScenarioPage::importScenarios()
{
    const PressedButton press(importButton);
    if (currentNCB->channel < 0 || selectedGroup() == nullptr)
        return;
    runReported(context.window, [this] { importFromFile(); });
}

void ScenarioPage::importFromFile()
{
    FileDialog dialog(context.window, QFileDialog::AcceptOpen, tr("VELTO scenario files (*.vsc)"));
    dialog.setWindowTitle(tr("Import scenario"));
    const ActionTarget target(context);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() || !target.stillCurrent())
        return;
    FileDialogFolder::remember(dialog.selectedFiles().first());
    const QString path = dialog.selectedFiles().first();
    const QByteArray text = readScenarioFile(path);
    // The selected group's id is passed to read, so the file's scenarios are read for this group.
    const int grId = Group::idOf(selectedGroup()->channel, selectedGroup()->index);
    // Read completely first: a refused file adds nothing.
    std::vector<Scenario> imported = ScenarioFile::read(text, grId);
    // An empty import leaves sceneriesChanged as it was.
    if (!imported.empty())
        currentNCB->sceneriesChanged = true;
    currentNCB->scenarios[selectedGroup()->index].insertAll(std::move(imported));
    // The group is selected on the map and chosen again, so the page shows its list with the
    // imported scenarios.
    if (siteMap != nullptr)
        siteMap->setSelectGroup(grId, true);
    context.chooseGroup(grId);
}

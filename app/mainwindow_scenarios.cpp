// The scenario page of the main window: the scenario list, the editor, the transfer to and from
// the NCB and the scenario files.
#include "mainwindow.h"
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

#include <functional>
#include <iterator>
#include <utility>

namespace {

// Every scenario of the current NCB, shown while no group is current; rebuilt at each refresh.
SceneryList allSceneries;

void removeByUuid(SceneryList& list, const QUuid& uuid)
{
    const auto found = list.find(uuid);
    if (found != list.end())
        list.erase(found);
}

// The scenario's own group list, for changes made in the merged list.
SceneryList* ownListOf(const Scenario& scenario)
{
    if (scenario.grId < 0)
        return nullptr;
    NCB& owner = Group::getNCB(scenario.grId);
    if (owner.channel < 0)
        return nullptr;
    return &owner.scenarios[scenario.grId & 15];
}

QByteArray readScenarioFile(const QString& path)
{
    QByteArray text;
    const RegularFile::Problem problem = RegularFile::read(path, RegularFile::anySize, text);
    if (problem != RegularFile::Problem::None)
        fail(MainWindow::tr("Unable to read file \"%1\": %2").arg(path, RegularFile::reason(problem)));
    return text;
}

// One text for every record refused for its group number: a reply may bring thousands.
QString refusedRecordsText(const QVector<int>& groupNumbers)
{
    const int namedAtMost = 5;
    QStringList named;
    for (int number : groupNumbers) {
        const QString text = QString::number(number);
        if (!named.contains(text))
            named << text;
        if (named.size() > namedAtMost)
            break;
    }
    if (named.size() > namedAtMost)
        named.last() = QStringLiteral("...");
    QString text = named.size() == 1 ? MainWindow::tr("Invalid group number ") + named.first()
                                     : MainWindow::tr("Invalid group numbers %1").arg(named.join(QLatin1String(", ")));
    if (groupNumbers.size() > 1)
        text += QLatin1Char('\n') + MainWindow::tr("Records refused: %1").arg(groupNumbers.size());
    return text;
}

} // namespace

SceneryList& MainWindow::shownSceneries()
{
    if (currentGroup != nullptr)
        return currentNCB->scenarios[currentGroup->index];
    return allSceneries;
}

void MainWindow::updateSceneries()
{
    if (currentNCB->channel < 0)
        return;
    if (currentGroup == nullptr)
        allSceneries = SceneryList::merged(currentNCB->scenarios, int(std::size(currentNCB->scenarios)));
    sceneryListModel->setScenarios(&shownSceneries());
}

void MainWindow::clearSceneries()
{
    sceneryListModel->setScenarios(nullptr);
}

void MainWindow::on_addScenarioButton_pressed()
{
    const PressedButton press(ui->addScenarioButton);
    if (currentGroup == nullptr || currentNCB->channel < 0)
        return;
    Scenario scenario(Group::idOf(currentGroup->channel, currentGroup->index));
    const ActionTarget target(*this);
    SceneryEditor editor(this, &scenario, settings);
    editor.setModal(true);
    if (editor.exec() != QDialog::Accepted || !target.stillCurrent())
        return;
    SceneryList& list = shownSceneries();
    list.insert(scenario);
    currentNCB->sceneriesChanged = true;
    sceneryListModel->setScenarios(&list);
}

void MainWindow::on_scenariosList_doubleClicked(const QModelIndex& index)
{
    if (currentNCB->channel < 0)
        return;
    if (index.row() < 0)
        return;
    const auto chosen = shownSceneries().at(unsigned(index.row()));
    if (chosen == shownSceneries().end())
        return;
    Scenario edited = *chosen;
    const Scenario saved = *chosen;

    // Taken out and put back only afterwards: nothing of the list is held across the editor.
    const ActionTarget target(*this);
    SceneryEditor editor(this, &edited, settings);
    editor.setModal(true);
    const bool accepted = editor.exec() == QDialog::Accepted;
    if (!target.stillCurrent())
        return;
    SceneryList& shown = shownSceneries();
    removeByUuid(shown, saved.uuid);
    shown.insert(accepted ? edited : saved);
    if (currentGroup == nullptr && accepted) {
        if (SceneryList* own = ownListOf(saved)) {
            if (own->find(saved.uuid) != own->end()) {
                removeByUuid(*own, saved.uuid);
                own->insert(edited);
            }
        }
    }
    if (accepted)
        currentNCB->sceneriesChanged = true;
    sceneryListModel->setScenarios(&shown);
}

void MainWindow::on_removeScenarioButton_pressed()
{
    const PressedButton press(ui->removeScenarioButton);
    if (currentNCB->channel < 0)
        return;
    const int row = ui->scenariosList->currentIndex().row();
    if (row < 0)
        return;
    const auto chosen = shownSceneries().at(unsigned(row));
    if (chosen == shownSceneries().end())
        return;
    const Scenario removed = *chosen;
    const ActionTarget target(*this);
    const bool confirmed = QMessageBox::question(this, tr("Enquiry"),
                                                 tr("%1 delete?").arg(SceneryEditor::getSceneryName(&removed)),
                                                 QMessageBox::Yes | QMessageBox::No)
                           == QMessageBox::Yes;
    if (!target.stillCurrent())
        return;
    SceneryList& shown = shownSceneries();
    if (confirmed) {
        removeByUuid(shown, removed.uuid);
        if (currentGroup == nullptr) {
            if (SceneryList* own = ownListOf(removed))
                removeByUuid(*own, removed.uuid);
        }
        currentNCB->sceneriesChanged = true;
    }
    sceneryListModel->setScenarios(&shown);
}

void MainWindow::on_deleteSceneryButton_pressed()
{
    const PressedButton press(ui->deleteSceneryButton);
    if (currentNCB->channel < 0)
        return;
    const QString what = currentGroup != nullptr ? tr("group") : tr("NCB");
    const ActionTarget target(*this);
    if (QMessageBox::question(this, QString(), tr("Delete complete scenario for this %1?").arg(what),
                              QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes
        || !target.stillCurrent())
        return;
    currentNCB->sceneriesChanged = true;
    if (currentGroup != nullptr) {
        const unsigned index = currentGroup->index;
        currentNCB->scenarios[index].clear();
        const int id = Group::idOf(currentNCB->channel, index);
        if (scene != nullptr)
            scene->setSelectGroup(id, false);
        on_groupChange(id);
    } else {
        for (SceneryList& list : currentNCB->scenarios)
            list.clear();
        on_groupChange(-1);
    }
}

void MainWindow::on_downloadSceneryButton_pressed()
{
    const PressedButton press(ui->downloadSceneryButton);
    downloadScenery();
    if (currentGroup != nullptr)
        on_groupChange(Group::idOf(currentNCB->channel, currentGroup->index));
    else
        on_groupChange(-1);
}

void MainWindow::downloadScenery()
{
    if (driver == nullptr || currentNCB->channel < 0)
        return;
    DriverRequest request(*this, this, tr("Download Scenery"));
    if (!request.send({{"cmd", DriverProtocol::Cmd::sceneryDownload}}))
        return;
    NCB& ncb = *currentNCB;
    for (SceneryList& list : ncb.scenarios)
        list.clear();
    ncb.sceneriesLoaded = true;
    ncb.sceneriesChanged = false;
    const QJsonArray records = request.result().toArray();
    const QVector<int> refused = SceneryRecords::addDownloaded(records, Group::idOf(ncb, 0), ncb.scenarios);
    if (!refused.isEmpty())
        QMessageBox::critical(this, tr("Error"), refusedRecordsText(refused), QMessageBox::Ok);
}

void MainWindow::on_uploadSceneryButton_pressed()
{
    const PressedButton press(ui->uploadSceneryButton);
    if (driver == nullptr || currentNCB->channel < 0 || !mayReplaceUnreadScenarios())
        return;
    DriverRequest request(*this, this, tr("Upload Scenery"));
    if (request.send({{"cmd", DriverProtocol::Cmd::sceneryUpload},
                      {"data", SceneryRecords::forUpload(currentNCB->scenarios)}}))
        currentNCB->sceneriesChanged = false;
    if (request.refused())
        QMessageBox::critical(this, tr("Error"), tr("Upload failed"), QMessageBox::Ok);
}

// The upload replaces all sixteen lists on the NCB, also scenarios that were never read here.
bool MainWindow::mayReplaceUnreadScenarios()
{
    if (currentNCB->sceneriesLoaded)
        return true;
    const ActionTarget target(*this);
    const QString text = tr("The scenarios of NCB %1 were not downloaded.\nUpload replaces every scenario on it. "
                            "Upload anyway?")
                             .arg(QString::fromStdString(currentNCB->toString()));
    return QMessageBox::question(this, tr("Enquiry"), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
           && target.stillCurrent();
}

QString MainWindow::scenarioChangesQuestion() const
{
    QStringList changed;
    for (const auto& entry : ncbs.byAddress) {
        const NCB& unit = ncbs.units[entry.second];
        if (unit.sceneriesChanged)
            changed << QString::fromStdString(unit.toString());
    }
    if (changed.isEmpty())
        return QString();
    return tr("The scenario changes of NCB %1 were not uploaded and will be lost.\nContinue?")
        .arg(changed.join(QLatin1String(", ")));
}

bool MainWindow::mayDropScenarioChanges()
{
    const QString question = scenarioChangesQuestion();
    return question.isEmpty()
           || QMessageBox::question(this, tr("Enquiry"), question, QMessageBox::Yes | QMessageBox::No)
                  == QMessageBox::Yes;
}

void MainWindow::on_exportSceneryButton_pressed()
{
    const PressedButton press(ui->exportSceneryButton);
    if (currentNCB->channel < 0 || currentGroup == nullptr)
        return;
    runReported(this, [this] { exportScenery(); });
}

void MainWindow::exportScenery()
{
    FileDialog dialog(this, QFileDialog::AcceptSave, tr("VELTO scenario files (*.vsc)"));
    dialog.setWindowTitle(tr("Exportiere scenario for %1").arg(currentGroup->getQName()));
    const ActionTarget target(*this);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() || !target.stillCurrent())
        return;
    FileDialogFolder::remember(dialog.selectedFiles().first());
    const QString path = ScenarioFile::withExtension(dialog.selectedFiles().first());
    const QByteArray text = ScenarioFile::write(currentNCB->scenarios[currentGroup->index]);
    const WholeFileWriter::Result result = WholeFileWriter::write(path, text);
    if (!result.written)
        fail(tr("Unable to write file \"%1\": %2").arg(path, result.reason));
}

void MainWindow::on_importSceneryButton_pressed()
{
    const PressedButton press(ui->importSceneryButton);
    if (currentNCB->channel < 0 || currentGroup == nullptr)
        return;
    runReported(this, [this] { importScenery(); });
}

void MainWindow::importScenery()
{
    FileDialog dialog(this, QFileDialog::AcceptOpen, tr("VELTO scenario files (*.vsc)"));
    dialog.setWindowTitle(tr("Import scenario"));
    const ActionTarget target(*this);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() || !target.stillCurrent())
        return;
    FileDialogFolder::remember(dialog.selectedFiles().first());
    const QString path = dialog.selectedFiles().first();
    const QByteArray text = readScenarioFile(path);
    const int grId = Group::idOf(currentGroup->channel, currentGroup->index);
    // Read completely first: a refused file adds nothing.
    std::vector<Scenario> imported = ScenarioFile::read(text, grId);
    if (!imported.empty())
        currentNCB->sceneriesChanged = true;
    currentNCB->scenarios[currentGroup->index].insertAll(std::move(imported));
    if (scene != nullptr)
        scene->setSelectGroup(grId, true);
    on_groupChange(grId);
}

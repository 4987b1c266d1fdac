// The current unit and group, and the refresh of the tool-box pages that follows them.
#include "mainwindow.h"

#include "globals.h"
#include "group.h"
#include "scenariopage.h"
#include "scene.h"
#include "unittoolbar.h"
#include "ui_mainwindow.h"


void MainWindow::setCurrentNCB(NCB& ncb)
{
    if (makeCurrent(ncb))
        updateTabs();
}

bool MainWindow::makeCurrent(NCB& ncb)
{
    if (ncb.channel < 0 || ncb.ip[0] == 0 || ncb.channel == currentNCB->channel)
        return false;
    ui->mainToolBar->show();
    if (currentNCB->channel >= 0)
        unitToolBar->unmarkCurrent(*currentNCB);
    currentNCB = &ncb;
    if (!ncb.button)
        currentNCB = &NCB::Null;
    // Without a current group the fields name the current unit, so they follow it.
    if (currentGroup == nullptr)
        showGroupFields(noGroupText(), false);
    if (!ncb.button)
        return false;
    unitToolBar->markCurrent(ncb);
    return true;
}

void MainWindow::NCB_ButtonClicked(unsigned index)
{
    if (index >= ncbs.units.size())
        return;
    NCB& clicked = ncbs.units[index];
    if (clicked.channel == currentNCB->channel)
        return;
    setCurrentNCB(clicked);
    if (currentGroup != nullptr && currentGroup->channel != currentNCB->channel)
        scene->setSelectGroup(Group::idOf(currentGroup->channel, currentGroup->index), false);
    const int remembered = Group::idOf(currentNCB->channel, currentNCB->currentGroup);
    const Group& group = Group::fromId(remembered);
    if (group.channel >= 0 && group.groupArea)
        scene->setSelectGroup(remembered, true);
    events().send(Event::Update, std::string());
}

void MainWindow::updateTabs()
{
    updateTabs(ui->toolBox->currentIndex());
}

void MainWindow::updateTabs(int index)
{
    if (requestPending || driver == nullptr)
        return;
    if (recBreak) {
        refreshAsked = true;
        return;
    }
    recBreak = true;
    if (index == ui->toolBox->indexOf(ui->powerPage)) {
        ui->powerPage->setEnabled(true);
        updatePowerConsumption();
    } else if (index == ui->toolBox->indexOf(ui->scenariosPage)) {
        ui->scenariosPage->setEnabled(true);
        updateSceneries();
    } else if (index == ui->toolBox->indexOf(ui->livePage) && currentGroup != nullptr) {
        updateLive();
    } else if (index == ui->toolBox->indexOf(ui->livePage)) {
        clearLive();
    }
    recBreak = false;
    if (refreshAsked) {
        refreshAsked = false;
        pageRefresh.post();
    }
}

void MainWindow::on_toolBox_currentChanged(int index)
{
    updateTabs(index);
}

void MainWindow::on_groupChange(int group_no)
{
    if (makeGroupCurrent(group_no))
        updateTabs();
}

void MainWindow::onMapGroupChange(int group_no)
{
    // The map goes on with its groups once this returns; a refresh that asks the unit runs a
    // loop, in which the link may end and take them along.
    if (makeGroupCurrent(group_no))
        pageRefresh.post();
}

bool MainWindow::makeGroupCurrent(int group_no)
{
    Group& group = Group::fromId(group_no);
    if (group.channel < 0) {
        currentGroup = nullptr;
        showGroupFields(noGroupText(), false);
    } else {
        currentGroup = &group;
        showGroupFields(group.getQName(), true);
        NCB& owner = group.getNCB();
        owner.currentGroup = Group::indexOf(group_no);
        if (owner.channel != currentNCB->channel)
            makeCurrent(owner);
    }
    if (currentNCB->channel >= 0 || !ncbs.units.empty()) {
        NCB& unitOfId = Group::getNCB(group_no);
        if (unitOfId.channel >= 0 && unitOfId.channel != currentNCB->channel)
            makeCurrent(unitOfId);
        return true;
    }
    showGroupFields(QString(), false);
    scenarioPage->clear();
    return false;
}

void MainWindow::showGroupFields(const QString& text, bool groupChosen)
{
    ui->groupField_1->setText(text);
    ui->groupField_2->setText(text);
    ui->groupField_3->setText(text);
    ui->addScenarioButton->setEnabled(groupChosen);
    ui->setPowerButton->setEnabled(groupChosen);
}

QString MainWindow::noGroupText() const
{
    if (currentNCB->channel < 0 || currentNCB->ip[0] == 0)
        return QString();
    return tr("G %1.*").arg(int(currentNCB->ip[1]));
}

void MainWindow::setCurrentGroup(int id)
{
    if (currentGroup == nullptr || Group::fromId(id).channel < 0)
        return;
    scene->setSelectGroup(id, false);
    // Deselecting reports no group to on_groupChange, which may forget the current group.
    if (currentGroup != nullptr)
        scene->setSelectGroup(id, true);
}

void MainWindow::on_groupEdited(int group_no)
{
    if (group_no < 0)
        return;
    // An edit on the map ends here. The box that tells of a failed save runs a loop, so the save
    // waits until the map is done with its groups.
    siteSave.post();
}

void MainWindow::on_scenariosList_pressed(const QModelIndex& index)
{
    ui->removeScenarioButton->setEnabled(index.isValid());
}

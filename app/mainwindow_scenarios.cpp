// The scenario page's operations, buttons and list, run by its page (scenariopage.cpp), and the
// question before scenario changes that were not uploaded are lost.
#include "mainwindow.h"
#include "scenariopage.h"

#include "globals.h"
#include "ncb.h"

#include <QMessageBox>
#include <QStringList>

// These slots only forward to scenarioPage, which holds the page's state and logic.
void MainWindow::updateSceneries()
{
    scenarioPage->update();
}

void MainWindow::clearSceneries()
{
    scenarioPage->clear();
}

void MainWindow::downloadScenery()
{
    scenarioPage->download();
}

void MainWindow::on_addScenarioButton_pressed()
{
    scenarioPage->addScenario();
}

void MainWindow::on_scenariosList_doubleClicked(const QModelIndex& index)
{
    scenarioPage->editScenario(index);
}

void MainWindow::on_removeScenarioButton_pressed()
{
    scenarioPage->removeScenario();
}

void MainWindow::on_deleteSceneryButton_pressed()
{
    scenarioPage->deleteScenarios();
}

void MainWindow::on_downloadSceneryButton_pressed()
{
    scenarioPage->downloadAndShow();
}

void MainWindow::on_uploadSceneryButton_pressed()
{
    scenarioPage->upload();
}

void MainWindow::on_exportSceneryButton_pressed()
{
    scenarioPage->exportScenarios();
}

void MainWindow::on_importSceneryButton_pressed()
{
    scenarioPage->importScenarios();
}

// Each unit with unsent scenario changes is found through byAddress, so only units that received
// an address are checked, and a second unit sharing an address is not listed. With units A and B
// changed, the question names "A, B"; with none, it is empty.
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

// True when there is nothing to lose or the user answers Yes. restart calls this before shutting
// down, and an empty question skips the box.
bool MainWindow::mayDropScenarioChanges()
{
    const QString question = scenarioChangesQuestion();
    return question.isEmpty()
           || QMessageBox::question(this, tr("Enquiry"), question, QMessageBox::Yes | QMessageBox::No)
                  == QMessageBox::Yes;
}

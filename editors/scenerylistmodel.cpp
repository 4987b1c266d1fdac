/*
 * Fills the string list model with one title per scenario, named as the scenario editor names it,
 * and replaces any titles shown before.
 */
#include "scenerylistmodel.h"

#include "sceneryeditor.h"
#include "scenerylist.h"

#include <QStringList>
#include <QWidget>

SceneryListModel::SceneryListModel(QWidget* parent)
    : QStringListModel(parent)
{
}

SceneryListModel::~SceneryListModel() = default;

void SceneryListModel::setScenarios(const SceneryList* list)
{
    QStringList names;
    if (list != nullptr) {
        for (const Scenario& s : *list)
            names << SceneryEditor::getSceneryName(&s);
    }
    setStringList(names);
}

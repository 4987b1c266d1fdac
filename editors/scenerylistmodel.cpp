#include "scenerylistmodel.h"

#include "sceneryeditor.h"
#include "scenerylist.h"

#include <QWidget>

SceneryListModel::SceneryListModel(QWidget* parent)
    : QStringListModel(parent)
    , scenarios(nullptr)
{
}

SceneryListModel::~SceneryListModel() = default;

void SceneryListModel::setScenarios(SceneryList* list)
{
    scenarios = list;
    names.clear();
    if (scenarios != nullptr) {
        for (const Scenario& s : *scenarios)
            names << SceneryEditor::getSceneryName(&s);
    }
    setStringList(names);
}

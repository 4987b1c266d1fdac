#pragma once

#include <QStringList>
#include <QStringListModel>

class SceneryList;
class QWidget;

// One title per scenario of a scenario list, in list order. Shows a new state of the list
// only when it is set again.
class SceneryListModel : public QStringListModel
{
public:
    explicit SceneryListModel(QWidget* parent);
    ~SceneryListModel() override;

    // Not owned; null shows no lines. The list must outlive its showing.
    void setScenarios(SceneryList* list);

private:
    SceneryList* scenarios;
    QStringList names;
};

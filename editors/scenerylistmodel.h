#pragma once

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

    // Null shows no lines. Only the titles are kept: the list may go once it is shown.
    void setScenarios(const SceneryList* list);
};

#pragma once

#include "pagecontext.h"
#include "scenerylist.h"

#include <QCoreApplication>

class Group;
class QListView;
class QPushButton;
class QModelIndex;
class Scene;
class SceneryListModel;
class Ui_MainWindow;

// The scenario page of the main window: the scenarios of the selected group, or all of the
// current unit's while none is selected, their editing, their transfer to and from the unit and
// the scenario files. The link, the selection and the settings come from its context.
class ScenarioPage
{
    Q_DECLARE_TR_FUNCTIONS(ScenarioPage)

public:
    // The page's widgets are those of the window's form; the list view shows list.
    ScenarioPage(PageContext context, const Ui_MainWindow& form, Scene* siteMap, SceneryListModel* list);

    // Shows the current group's scenarios, or all of the current unit's.
    void update();
    void clear();
    void download();

    // The page's buttons and the list's double click; each button ends its press itself
    // (PressedButton).
    void addScenario();
    void editScenario(const QModelIndex& index);
    void removeScenario();
    void deleteScenarios();
    void downloadAndShow();
    void upload();
    void exportScenarios();
    void importScenarios();

private:
    const Group* selectedGroup() const;
    SceneryList& shownSceneries();
    bool mayReplaceUnreadScenarios();
    void exportToFile();
    void importFromFile();

    const PageContext context;
    Scene* const siteMap;
    SceneryListModel* const listModel;
    QListView* const listView;
    QPushButton* const addButton;
    QPushButton* const removeButton;
    QPushButton* const deleteButton;
    QPushButton* const downloadButton;
    QPushButton* const uploadButton;
    QPushButton* const exportButton;
    QPushButton* const importButton;
    // Every scenario of the current unit, shown while no group is selected; rebuilt at each
    // refresh.
    SceneryList allSceneries;
};

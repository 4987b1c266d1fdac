#pragma once

#include "driverlink.h"
#include "events.h"
#include "pagecontext.h"
#include "postedcall.h"
#include "powerconsumptioninfo.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <string>

class Driver;
class Group;
class LivePage;
class Monitor;
class NCB;
class NoticeDrain;
class PowerPage;
class QApplication;
class QDialog;
class QFont;
class QLabel;
class QModelIndex;
class QPushButton;
class QWidgetAction;
class Scene;
class ScenarioPage;
class SceneryListModel;
class Settings;
class Ui_MainWindow;
class UnitToolBar;
namespace DriverEvents {
struct ChannelPort;
}

// The main program's window: site map, tool-box pages, menus and the NCB tool bar.
// Built once per pass of start-up, which hands it the settings before showing it.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Applies the title, the site picture and the stored window layout.
    void setSettings(QApplication* app, Settings* settings);
    // Stops the link and stores the window layout in "gui.cnf"; runs once when the window closes.
    void shutdown();
    // A request from outside to end the program: closes the window without asking, as nobody
    // may be there to answer.
    void endOnRequest();

    // Stops any running link, then starts the configured driver program.
    void start();
    // Ends the link and forgets what it reported: units, their buttons, areas and selection.
    void stop();

    // The driver link, null while stopped.
    Driver* link() const { return driver; }
    // The group selected on the site map; null when none.
    const Group* selectedGroup() const { return currentGroup; }
    Settings* programSettings() const { return settings; }
    EventQueue& events();
    bool infoTimerPending() const;
    // Drains the event queue, as the info timer's tick does.
    void on_infoTimer();

    // Receivers of the driver link's signals.
    void on_info(const QJsonObject& info);
    void on_error(QString msg, QString id);
    void on_fatal(QString msg);
    void on_ended(QString msg);
    void on_stalled();
    void linkNCB_Info();
    void unlinkNCB_Info();

    // Makes ncb the current unit and refreshes the page on view.
    void setCurrentNCB(NCB& ncb);
    void NCB_ButtonClicked(unsigned index);
    // Refreshes the tool-box page at index, unless a request is pending, no link exists or
    // a refresh already runs.
    void updateTabs(int index);
    void updateTabs();
    // Makes the group with the id current, or none, and refreshes the page on view.
    void on_groupChange(int group_no);
    void setCurrentGroup(int id);
    // The map reports an edited area: the site file is saved once the map's handler has returned.
    void on_groupEdited(int group_no);

    // The traffic monitor window reports that it closes.
    void onCloseMonitor();
    // Shuts the window down and ends the event loop with the restart code, so that start-up
    // builds everything anew.
    void restart();
    void on_restart();
    // Runs the network configuration editor and waits until it ends.
    void on_networkConfiguration();

    // Power-consumption page.
    void updatePowerConsumption();
    void clearPowerConsumption();
    void downloadPowerConsumption(NCB& ncb);
    // Empties set and fills it with the records of every group shown on the site map, of
    // every unit whose records are valid afterwards; force downloads them all afresh.
    void downloadPowerConsumption(PowerConsumptionInfoSet& set, bool force);
    // Asks, then clears the period counters of every unit; boxes are parented to parent.
    void deletePowerConsumption(QWidget* parent);
    // Scenario page: shows the current group's scenarios, or all of the current NCB's.
    void updateSceneries();
    void clearSceneries();
    void downloadScenery();

    // Cached answers of the current unit, fetched into ncb (mainwindow_controller.cpp).
    void getBrInfo(NCB& ncb);
    void getModeInfo(NCB& ncb);
    void getReleaseInfo(NCB& ncb);
    void getNTXInfo(NCB& ncb);

    // The live page (LivePage), for the selected group.
    void updateLive();
    void clearLive();
    // True when the second and third address fields both read 1..255.
    bool validLiveIP() const;

public slots:
    void exit();
    void aboutQt();
    void connect_NCB();
    void onDriverLiveAction();
    void onDriverSimulationAction();
    void on_splitterBox_splitterMoved(int pos, int index);
    void on_exitButton_pressed();
    void on_toolBox_currentChanged(int index);
    void on_scenariosList_pressed(const QModelIndex& index);
    void on_pc_query_button_clicked();
    // The page buttons act on the press; their pages end the press themselves (PressedButton).
    void on_setPowerButton_pressed();
    void on_pc_table_button_pressed();
    void on_addScenarioButton_pressed();
    void on_scenariosList_doubleClicked(const QModelIndex& index);
    void on_removeScenarioButton_pressed();
    void on_deleteSceneryButton_pressed();
    void on_downloadSceneryButton_pressed();
    void on_uploadSceneryButton_pressed();
    void on_exportSceneryButton_pressed();
    void on_importSceneryButton_pressed();

    void headerFont();
    void dataFont();
    void labelFont();
    void labelColor();
    void monitorFont();
    void picture();
    void language();
    void openMonitor();
    void about();

    void information_NCB();
    void maxBrightnessDialog();
    void ncbModeDialog();
    void ntxDialog();
    void reboot_NCB();
    void debugOn();
    void debugOff();
    void setRealtimeClock();

    void on_liveSlider_actionTriggered(int action);
    void on_liveSlider_valueChanged(int value);
    void on_liveSlider_sliderReleased();
    void on_liveIPCheckBox_clicked(bool checked);
    void on_liveIPCheckBox_stateChanged(int state);
    void on_liveIP3_editingFinished();
    void on_liveIP4_editingFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildStatusBar();
    void buildSiteView();
    void buildConnectButton();
    void connectActions();
    void connectSettingsActions();
    void chooseFont(QFont& field, const std::function<void(const QFont&)>& apply);
    void closeMonitorUnreported();
    bool showSitePicture(const QString& path);
    void restoreLayout();
    void fitIntoScreen();

    void connectLink();
    // False when the driver did not start; the link has reported why.
    bool attachLink();
    void dropFailedLink();
    void onLinkEnding();
    void onUnitsGoing();
    void showStopped();
    void chooseDriver(const std::string& path, const std::string& pathAfterFailure);
    void forgetCurrentGroup();

    void buildNoticeDrain();
    void handleEvent(const Event& event);
    void showDroppedNotices(int count);
    void showConnected(const QString& text);
    void showToast(const QString& title, const QString& text);
    void endConnection(const QString& text);

    bool dispatchInfo(const QJsonObject& info);
    void onGreeterEvent(const QJsonValue& data);
    void onChannelsEvent(const QJsonValue& data);
    void createUnits(int count);
    // Names the unit of a "channels" element; its button is made now or queued.
    void nameUnit(const DriverEvents::ChannelPort& port, bool buttonNow);
    void handleInfosAfterChannels();
    void onConnectIndicationEvent(const QJsonValue& data);
    void onInitDoneEvent(const QJsonValue& data);
    NCB* linkUnit(NCB& unit, bool& changed);
    void onIndicationEvent(const QJsonValue& data);
    void onScenInd(const QString& time, const QJsonValue& payload);

    // Makes ncb the current unit without refreshing the page; false when it cannot be current.
    bool makeCurrent(NCB& ncb);
    // The map's choice of a group: made current at once, the page refreshed once the map's
    // handler has returned.
    void onMapGroupChange(int group_no);
    // Makes the group with the id current, or none, without refreshing the page; true when a
    // refresh is due.
    bool makeGroupCurrent(int group_no);
    void showGroupFields(const QString& text, bool groupChosen);

    // The question before scenario changes that were not uploaded are lost; empty without any.
    QString scenarioChangesQuestion() const;
    // True when nothing would be lost or the user agrees to lose it.
    bool mayDropScenarioChanges();
    bool mayClose();
    void connectControllerActions();
    // The current unit can be asked: a link runs and the unit has a channel and an address.
    bool canAskCurrentNCB() const;
    // One request to the current unit; true when it was accepted and the link and the unit are
    // still there, with its "result" in *result.
    bool controllerRequest(const QString& title, QJsonObject request, QJsonValue* result = nullptr);
    bool fetchAnswer(const NCB& ncb, const QString& title, const char* cmd, QJsonValue* result);
    bool acceptedForCurrentNCB(QDialog& dialog);
    NCB* unitKnowing(const std::function<bool(const NCB&)>& known, void (MainWindow::*fetch)(NCB&));
    void sendAcceptedValue(QDialog& dialog, const QString& title, const char* cmd,
                           const std::function<QJsonValue()>& value, const std::function<void()>& store);
    QString noGroupText() const;
    PageContext buildPageContext();

    Ui_MainWindow* ui;
    QLabel* versionLabel;
    QLabel* statusLabel;
    QLabel* infoLabel;
    Scene* scene;
    Settings* settings;
    DriverLink driverLink;
    // The driver link, null while stopped; only driverLink makes and deletes it.
    Driver* const& driver;
    // The open traffic monitor window; null when none is open. It deletes itself on close.
    QPointer<Monitor> monitor;
    // The group selected on the site map; null when none. Held by its unit.
    Group* currentGroup;
    QPixmap sitePixmap;
    SceneryListModel* sceneryListModel;
    // Shows the queued notices once the handlers that queued them have returned.
    NoticeDrain* noticeDrain = nullptr;
    std::unique_ptr<LivePage> livePage;
    // The units' buttons of the tool bar.
    UnitToolBar* unitToolBar = nullptr;
    std::unique_ptr<PowerPage> powerPage;
    std::unique_ptr<ScenarioPage> scenarioPage;
    // The driver infos that came while the buttons of a long channel list were still being made;
    // they are handled, in order, once the last button is there.
    std::deque<QJsonObject> infosAfterChannels;
    // True while no link runs; queued events are then dropped.
    bool stopped;
    QPushButton* connectButton;
    QWidgetAction* connectAction;
    // Set while a page refresh runs, so that the refresh does not start itself again.
    bool recBreak;
    // A refresh was asked for while one ran: in its loop a new link may have connected.
    bool refreshAsked = false;
    // Set by a request from outside to end the program.
    bool endRequested = false;
    // The window's first show has fitted it into the screen.
    bool fittedIntoScreen = false;
    // The page refresh that the map's and the link's signals ask for, and the save of the site
    // file that the map's ask for: run once the handler has returned.
    PostedCall pageRefresh;
    PostedCall siteSave;
    // What the pages, and the window's own actions and requests, see of the window.
    const PageContext pageContext;
};

#pragma once

#include <QMainWindow>
#include <QPixmap>

class QApplication;
class QLabel;
class QPushButton;
class QTimer;
class QWidgetAction;
class Scene;
class SceneryListModel;
class Settings;
class Ui_MainWindow;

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
    // Stores the window layout in "gui.cnf"; runs once when the window closes.
    void shutdown();

public slots:
    void exit();
    void aboutQt();
    void on_splitterBox_splitterMoved(int pos, int index);
    void on_exitButton_pressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildStatusBar();
    void buildSiteView();
    void buildConnectButton();
    void connectActions();
    void restoreLayout();

    Ui_MainWindow* ui;
    QTimer* liveTimer;
    QTimer* infoTimer;
    QLabel* versionLabel;
    QLabel* statusLabel;
    QLabel* infoLabel;
    Scene* scene;
    Settings* settings;
    QPixmap sitePixmap;
    SceneryListModel* sceneryListModel;
    QPushButton* connectButton;
    QWidgetAction* connectAction;
};

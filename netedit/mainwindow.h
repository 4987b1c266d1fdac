#pragma once

#include "networkportitem.h"

#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

class NetworkDeviceItem;
class NetworkItem;
class QCloseEvent;
class QJsonArray;
class QJsonObject;
class QTreeWidgetItem;
class TreeBatch;
class Ui_MainWindow;

namespace RS232 {
class Serial;
}

// The network editor's window: the tree of serial ports and their radio devices, the edit
// operations on it, and the network configuration file that the driver reads.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Fills the list with the serial ports of the computer.
    using PortLister = std::function<void(std::vector<RS232::Serial>&)>;

    explicit MainWindow(QWidget* parent = nullptr);
    // As above, with the serial ports taken from listPorts instead of the computer.
    MainWindow(QWidget* parent, PortLister listPorts);
    ~MainWindow() override;

    NetworkPortItem* findNetworkPort(const QString& name) const;
    NetworkPortItem* addNetworkPort(const QString& name, NetworkPortItem::port_type_t type, int masterId);
    NetworkDeviceItem* addNetworkDevice(NetworkPortItem* port, int submasterId);
    void deleteItem(QTreeWidgetItem* item);
    void updateMenus();

    std::string getDataFileName() const;
    std::string getVeltoNCBDataFileName() const;

    // Start-up: reads the network configuration file or offers to create it; false when the
    // window must not be shown (the user has been told why).
    bool load();
    // Writes pending changes to the network configuration file; true when nothing was left.
    bool save();
    // The whole tree to path; false after the error box.
    bool save(const std::string& path);
    // Merges the file at path into the tree; false after the error box.
    bool load(const std::string& path);

    bool isModified() const { return modified; }

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void aboutThis();
    void aboutQt();
    void addPort();
    void delPort();
    void editPort();
    void addDevice();
    void delDevice();
    void editDevice();
    void newNetwork();
    void delNetwork();
    void expNetwork();
    void impNetwork();
    void on_addButton_pressed();
    void on_deleteButton_pressed();
    void on_editButton_pressed();
    void on_cancelButton_pressed();
    void on_applyButton_pressed();
    void on_okButton_pressed();
    void on_treeWidget_itemSelectionChanged();
    void on_cutButton_pressed();
    void on_copyButton_pressed();
    void on_pasteButton_pressed();

private:
    void connectActions();
    void enableForNoFile();
    void enableForSelection();
    bool networkFileExists() const;
    NetworkPortItem* selectedPort() const;
    NetworkDeviceItem* selectedDevice() const;
    NetworkPortItem* targetPort() const;
    // Fits column 0 to its contents, or has the open batch of row changes do it at its end.
    void fitTree();

    NetworkPortItem* addNewNetworkPort();
    NetworkDeviceItem* addNewNetworkDevice(NetworkPortItem* port);
    void editNetworkPort(NetworkPortItem* port);
    void editNetworkDevice(NetworkDeviceItem* device);
    void delNetworkPort(NetworkPortItem* port);
    void delNetworkDevice(NetworkDeviceItem* device);
    void deleteDevicesOf(NetworkPortItem* port);
    void releaseCutItem();
    bool askYesNo(const QString& text);

    void clearNetwork();
    QList<QTreeWidgetItem*> takeNetwork();
    void restoreNetwork(const QList<QTreeWidgetItem*>& ports);
    bool createDefaultNetwork();
    bool closeWithChanges();
    void readNetwork(const QByteArray& bytes, const std::string& path);
    void readPort(const QJsonObject& object);
    void readDevices(NetworkPortItem* port, const QJsonArray& devices);
    QByteArray writtenNetwork() const;

    Ui_MainWindow* ui;
    NetworkItem* selectedItem;
    NetworkItem* clipboardItem;
    bool cutMode;
    bool modified;
    PortLister listPorts;
    // The batch of row changes under way, or null.
    TreeBatch* treeBatch;
};

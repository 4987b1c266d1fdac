/*
 * Holds the network tree, with ports as top-level rows and their devices as child rows. The rows
 * are edited through wizards and property dialogs, and by cut, copy and paste between rows.
 * selectedItem tracks the single selected row and clipboardItem the row cut or copied; every
 * deletion clears both. updateMenus enables the actions from these two and from whether the
 * network file exists. addNetworkPort and addNetworkDevice check names and ids and throw an
 * EditorError, which the wizard paths catch and show. Each change sets modified, which the cancel
 * button checks before closing.
 */
#include "mainwindow.h"

#include "about.h"
#include "editorversion.h"
#include "editorerror.h"
#include "networkdeviceitem.h"
#include "networkdevicepropertiesdialog.h"
#include "networkportpropertiesdialog.h"
#include "newnetworkdevicewizard.h"
#include "newnetworkportwizard.h"
#include "serial.h"
#include "treebatch.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QMessageBox>

#include <filesystem>
#include <stdexcept>

namespace {

// Ids range over 1..255 inclusive, so 0 and 256 are refused.
const int lowestId = 1;
const int highestId = 255;

bool isValidId(int id)
{
    return id >= lowestId && id <= highestId;
}

} // namespace

// Lists the ports through RS232::Serial::enumerate; the other constructor takes any lister.
MainWindow::MainWindow(QWidget* parent)
    : MainWindow(parent, [](std::vector<RS232::Serial>& ports) { RS232::Serial::enumerate(ports); })
{
}

MainWindow::MainWindow(QWidget* parent, PortLister listPorts)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
    , selectedItem(nullptr)
    , clipboardItem(nullptr)
    , cutMode(false)
    , modified(false)
    , listPorts(std::move(listPorts))
    , treeBatch(nullptr)
{
    ui->setupUi(this);
    // E.g. a form title T becomes "T [1.1.0]".
    setWindowTitle(QStringLiteral("%1 [%2]").arg(windowTitle(), QLatin1String(EditorVersion::text)));
    connectActions();
    // The default network exists before updateMenus runs, so the menus match it from the start.
    createDefaultNetwork();
    updateMenus();
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::connectActions()
{
    // Exit goes through close, so it takes the same path as closing the window.
    connect(ui->actionE_xit, &QAction::triggered, this, &QWidget::close);
    connect(ui->action_aboutThis, &QAction::triggered, this, &MainWindow::aboutThis);
    connect(ui->action_aboutQt, &QAction::triggered, this, &MainWindow::aboutQt);
    connect(ui->actionAdd_Port, &QAction::triggered, this, &MainWindow::addPort);
    connect(ui->actionAdd_Device, &QAction::triggered, this, &MainWindow::addDevice);
    connect(ui->actionDelete_Port, &QAction::triggered, this, &MainWindow::delPort);
    connect(ui->actionEdit_Port, &QAction::triggered, this, &MainWindow::editPort);
    connect(ui->actionDelete_Device, &QAction::triggered, this, &MainWindow::delDevice);
    connect(ui->actionEdit_Device, &QAction::triggered, this, &MainWindow::editDevice);
    connect(ui->actionNetwork_delete, &QAction::triggered, this, &MainWindow::delNetwork);
    connect(ui->actionNetwork_create, &QAction::triggered, this, &MainWindow::newNetwork);
    connect(ui->action_Import, &QAction::triggered, this, &MainWindow::impNetwork);
    connect(ui->action_Export, &QAction::triggered, this, &MainWindow::expNetwork);
    connect(ui->action_Cut, &QAction::triggered, this, &MainWindow::on_cutButton_pressed);
    connect(ui->actionCopy, &QAction::triggered, this, &MainWindow::on_copyButton_pressed);
    connect(ui->action_Paste, &QAction::triggered, this, &MainWindow::on_pasteButton_pressed);
}

NetworkPortItem* MainWindow::findNetworkPort(const QString& name) const
{
    // Names compare without regard to case, so "com1" finds a port shown as "COM1"; a matching row
    // that is not a port gives null.
    const QString wanted = name.toLower();
    for (int i = 0; i < ui->treeWidget->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ui->treeWidget->topLevelItem(i);
        if (item->text(0).toLower() == wanted)
            return dynamic_cast<NetworkPortItem*>(item);
    }
    return nullptr;
}

NetworkPortItem* MainWindow::addNetworkPort(const QString& name, NetworkPortItem::port_type_t type, int masterId)
{
    // The driver opens the port by this name: blanks around it would make it another port.
    const QString portName = name.trimmed();
    // The checks run in order: an empty name, then a name already used by another port in any
    // case, then a master id, which only a radio network port needs. E.g. an LRR_NETWORK port with
    // id 0 throws "Master ID 0 is invalid [1..255]".
    if (portName.isEmpty())
        throw EditorError::of(tr("The port needs a name"));
    if (findNetworkPort(portName) != nullptr)
        throw EditorError::of(tr("Port \"%1\" is already defined").arg(portName));
    const bool radioNetwork = type == NetworkPortItem::LRR_NETWORK;
    if (radioNetwork && !isValidId(masterId))
        throw EditorError::of(tr("Master ID %1 is invalid [1..255]").arg(masterId));
    auto* port = new NetworkPortItem(portName, false);
    port->set_port_type(type);
    if (radioNetwork)
        port->set_master_id(masterId);
    ui->treeWidget->addTopLevelItem(port);
    // Sorting by the first column keeps the ports in ascending name order as new ones are added.
    ui->treeWidget->setSortingEnabled(true);
    ui->treeWidget->sortByColumn(0, Qt::AscendingOrder);
    fitTree();
    modified = true;
    return port;
}

NetworkDeviceItem* MainWindow::addNetworkDevice(NetworkPortItem* port, int submasterId)
{
    // The id must lie in 1..255 and be unused on this port; another port may use the same id.
    if (!isValidId(submasterId))
        throw EditorError::of(tr("Submaster ID %1 is invalid [1..255]").arg(submasterId));
    if (port->find_device(submasterId) != nullptr)
        throw EditorError::of(tr("Submaster ID %1 is already in use").arg(submasterId));
    auto* device = new NetworkDeviceItem(QStringLiteral("%1.%2").arg(QStringLiteral("NCB ")).arg(submasterId), port);
    device->set_submaster_id(submasterId);
    fitTree();
    modified = true;
    return device;
}

void MainWindow::deleteItem(QTreeWidgetItem* item)
{
    // Deleting a tree item takes it and its children out of the tree. Both pointers may refer to
    // any of them, so both are cleared before the menus are worked out again.
    delete item;
    selectedItem = nullptr;
    clipboardItem = nullptr;
    updateMenus();
}

void MainWindow::updateMenus()
{
    // Without the network file only creating a network is offered.
    if (!networkFileExists()) {
        // This also forgets the selected item, so no row can be edited without the file.
        enableForNoFile();
        return;
    }
    ui->actionNetwork_create->setEnabled(false);
    for (QAction* action : {ui->actionNetwork_delete, ui->action_Export, ui->action_Import, ui->actionAdd_Port})
        action->setEnabled(true);
    enableForSelection();
}

bool MainWindow::networkFileExists() const
{
    // Runs in slots: a path that cannot be formed counts as no file rather than escaping.
    try {
        // u8path reads the name as UTF-8; any conversion or file system error is caught below.
        return std::filesystem::exists(std::filesystem::u8path(getVeltoNCBDataFileName()));
    } catch (const std::exception& e) {
        qDebug().noquote() << "No network configuration file:" << QString::fromUtf8(e.what());
        return false;
    }
}

void MainWindow::enableForNoFile()
{
    selectedItem = nullptr;
    ui->actionNetwork_create->setEnabled(true);
    const QList<QAction*> actions{ui->actionNetwork_delete, ui->action_Export,       ui->action_Import,
                                  ui->actionAdd_Port,       ui->actionAdd_Device,    ui->actionDelete_Port,
                                  ui->actionEdit_Port,      ui->actionDelete_Device, ui->actionEdit_Device,
                                  ui->action_Cut,           ui->actionCopy,          ui->action_Paste};
    for (QAction* action : actions)
        action->setEnabled(false);
    for (QPushButton* button : {ui->addButton, ui->deleteButton, ui->editButton, ui->cutButton, ui->copyButton,
                                ui->pasteButton})
        button->setEnabled(false);
}

void MainWindow::enableForSelection()
{
    const QList<QTreeWidgetItem*> selection = ui->treeWidget->selectedItems();
    // Only a single selected row counts; with none or several, every action that needs a selection
    // is off.
    selectedItem = selection.size() == 1 ? dynamic_cast<NetworkItem*>(selection.first()) : nullptr;
    const bool one = selectedItem != nullptr;
    const bool port = one && selectedItem->type() == NetworkItem::PORT_ITEM;
    const bool device = one && selectedItem->type() == NetworkItem::DEVICE_ITEM;
    const bool canAdd = one && selectedItem->can_add();
    // Paste is offered only where the selected row accepts the row that was cut or copied.
    const bool canPaste = one && selectedItem->can_copy_from(clipboardItem);
    ui->addButton->setEnabled(canAdd);
    ui->actionAdd_Device->setEnabled(canAdd);
    ui->deleteButton->setEnabled(one);
    ui->editButton->setEnabled(one);
    ui->actionDelete_Port->setEnabled(port);
    ui->actionEdit_Port->setEnabled(port);
    ui->actionDelete_Device->setEnabled(device);
    ui->actionEdit_Device->setEnabled(device);
    for (QAction* action : {ui->action_Cut, ui->actionCopy})
        action->setEnabled(one);
    ui->cutButton->setEnabled(one);
    ui->copyButton->setEnabled(one);
    ui->action_Paste->setEnabled(canPaste);
    ui->pasteButton->setEnabled(canPaste);
}

NetworkPortItem* MainWindow::selectedPort() const
{
    return selectedItem != nullptr && selectedItem->type() == NetworkItem::PORT_ITEM
               ? static_cast<NetworkPortItem*>(selectedItem)
               : nullptr;
}

NetworkDeviceItem* MainWindow::selectedDevice() const
{
    return selectedItem != nullptr && selectedItem->type() == NetworkItem::DEVICE_ITEM
               ? static_cast<NetworkDeviceItem*>(selectedItem)
               : nullptr;
}

NetworkPortItem* MainWindow::targetPort() const
{
    // With a device selected, a new device goes to that device's port.
    if (NetworkDeviceItem* device = selectedDevice())
        return device->port;
    return selectedPort();
}

void MainWindow::fitTree()
{
    // Within a TreeBatch the fitting is handed to the batch; otherwise the first column is fitted
    // now.
    if (treeBatch != nullptr)
        treeBatch->fitLater();
    else
        ui->treeWidget->resizeColumnToContents(0);
}

bool MainWindow::askYesNo(const QString& text)
{
    return QMessageBox::question(this, tr("Enquiry"), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MainWindow::aboutThis()
{
    About about(this);
    about.exec();
}

void MainWindow::aboutQt()
{
    QMessageBox::aboutQt(this);
}

void MainWindow::addPort()
{
    if (addNewNetworkPort() != nullptr)
        modified = true;
    updateMenus();
}

NetworkPortItem* MainWindow::addNewNetworkPort()
{
    NewNetworkPortWizard wizard(this);
    if (wizard.exec() != QDialog::Accepted)
        return nullptr;
    try {
        // The wizard's values pass the same checks as any other new port; a refused port is
        // reported and nothing is added.
        return addNetworkPort(wizard.portname(), wizard.device_type(), wizard.masterId());
    } catch (const std::exception& e) {
        EditorError::show(this, tr("Add port request"), e);
        return nullptr;
    }
}

void MainWindow::addDevice()
{
    if (NetworkPortItem* port = targetPort())
        addNewNetworkDevice(port);
    updateMenus();
}

void MainWindow::on_addButton_pressed()
{
    if (NetworkPortItem* port = targetPort())
        addNewNetworkDevice(port);
}

NetworkDeviceItem* MainWindow::addNewNetworkDevice(NetworkPortItem* port)
{
    NewNetworkDeviceWizard wizard(this, port);
    if (wizard.exec() != QDialog::Accepted)
        return nullptr;
    try {
        return addNetworkDevice(port, wizard.submasterId());
    } catch (const std::exception& e) {
        EditorError::show(this, tr("Add device request"), e);
        return nullptr;
    }
}

void MainWindow::editPort()
{
    editNetworkPort(selectedPort());
    updateMenus();
}

void MainWindow::editNetworkPort(NetworkPortItem* port)
{
    if (port == nullptr)
        return;
    NetworkPortPropertiesDialog dialog(this);
    // Nothing changes unless the dialog is accepted.
    if (dialog.exec(port) != QDialog::Accepted)
        return;
    modified = true;
    port->update_row();
    // Only a radio network port keeps devices: their rows are refreshed, while changing the port
    // to any other type deletes its devices.
    if (port->port_type == NetworkPortItem::LRR_NETWORK) {
        for (int i = 0; i < port->childCount(); ++i) {
            if (auto* device = dynamic_cast<NetworkDeviceItem*>(port->child(i)))
                device->update_row();
        }
    } else {
        deleteDevicesOf(port);
    }
    // Selecting the port again gives updateMenus a selection to work from, since deleting the
    // devices cleared selectedItem.
    ui->treeWidget->setCurrentItem(port);
    fitTree();
    updateMenus();
}

void MainWindow::editDevice()
{
    editNetworkDevice(selectedDevice());
    updateMenus();
}

void MainWindow::editNetworkDevice(NetworkDeviceItem* device)
{
    if (device == nullptr)
        return;
    NetworkDevicePropertiesDialog dialog(this);
    if (dialog.exec(device) != QDialog::Accepted)
        return;
    modified = true;
    device->update_row();
    ui->treeWidget->setCurrentItem(device);
    fitTree();
}

void MainWindow::on_editButton_pressed()
{
    if (NetworkPortItem* port = selectedPort())
        editNetworkPort(port);
    else if (NetworkDeviceItem* device = selectedDevice())
        editNetworkDevice(device);
}

void MainWindow::deleteDevicesOf(NetworkPortItem* port)
{
    // Each deletion moves the next child to index 0, so the loop ends when no child is left.
    while (port->childCount() > 0)
        deleteItem(port->child(0));
}

void MainWindow::delDevice()
{
    if (NetworkDeviceItem* device = selectedDevice())
        delNetworkDevice(device);
    updateMenus();
}

void MainWindow::delNetworkDevice(NetworkDeviceItem* device)
{
    // Answering no leaves the device and the modified flag untouched.
    if (!askYesNo(tr("Delete device %1?").arg(device->name)))
        return;
    deleteItem(device);
    ui->treeWidget->setCurrentItem(nullptr);
    updateMenus();
    modified = true;
}

void MainWindow::delPort()
{
    if (NetworkPortItem* port = selectedPort())
        delNetworkPort(port);
    updateMenus();
}

void MainWindow::delNetworkPort(NetworkPortItem* port)
{
    if (!askYesNo(tr("Delete port %1?").arg(port->name)))
        return;
    if (port->present) {
        // A port of this computer stays listed, as not used.
        port->set_port_type(NetworkPortItem::NOT_USED);
        deleteDevicesOf(port);
    } else {
        deleteItem(port);
    }
    ui->treeWidget->setCurrentItem(nullptr);
    updateMenus();
    modified = true;
}

void MainWindow::on_deleteButton_pressed()
{
    if (NetworkPortItem* port = selectedPort())
        delNetworkPort(port);
    else if (NetworkDeviceItem* device = selectedDevice())
        delNetworkDevice(device);
    else
        return;
    // After either deletion the selection is cleared and the menus follow it.
    ui->treeWidget->setCurrentItem(nullptr);
    updateMenus();
}

void MainWindow::on_cutButton_pressed()
{
    // The item is only marked here; nothing leaves the tree until a paste in cut mode.
    clipboardItem = selectedItem;
    cutMode = true;
    updateMenus();
}

void MainWindow::on_copyButton_pressed()
{
    clipboardItem = selectedItem;
    cutMode = false;
    updateMenus();
}

void MainWindow::on_pasteButton_pressed()
{
    // The same test that enables pasting, so an outdated clipboard or an unsuitable target does
    // nothing.
    if (clipboardItem == nullptr || selectedItem == nullptr || !selectedItem->can_copy_from(clipboardItem))
        return;
    {
        // Only the rows under the target change their order.
        TreeBatch batch(ui->treeWidget, treeBatch);
        batch.sortOnly(selectedItem);
        selectedItem->copy_from(clipboardItem);
        if (cutMode)
            releaseCutItem();
    }
    // The batch has ended at the closing brace before modified and the menus are updated.
    modified = true;
    updateMenus();
}

// After a paste in cut mode the cut item leaves the tree, a port of this computer too, unless
// the paste did not take it over: a device pasted onto a device only lends its values, so it
// stays where it is.
void MainWindow::releaseCutItem()
{
    NetworkItem* cut = clipboardItem;
    // E.g. a port cut and pasted onto a port is deleted, while a device cut and pasted onto a
    // device stays.
    const bool takenOver = !(cut->type() == NetworkItem::DEVICE_ITEM && selectedItem->type() == NetworkItem::DEVICE_ITEM);
    if (takenOver)
        deleteItem(cut);
    // Both pointers are cleared even when nothing was deleted, so a cut row is pasted only once.
    selectedItem = nullptr;
    clipboardItem = nullptr;
}

void MainWindow::on_treeWidget_itemSelectionChanged()
{
    updateMenus();
}

void MainWindow::on_cancelButton_pressed()
{
    // Without changes the window closes at once; with changes, closeWithChanges decides whether it
    // closes.
    if (!modified || closeWithChanges())
        close();
}

void MainWindow::on_applyButton_pressed()
{
    save();
}

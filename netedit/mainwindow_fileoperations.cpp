// The network as a whole: where its file lives, start-up, write-back, the default network,
// creating, deleting, importing and exporting it.
#include "mainwindow.h"

#include "editorerror.h"
#include "portfilter.h"
#include "regularfile.h"
#include "serial.h"
#include "ui_mainwindow.h"
#include "wholefilewriter.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

void createWhenMissing(const fs::path& folder)
{
    if (!fs::exists(folder))
        fs::create_directories(folder);
}

QString networkFileFilter()
{
    return MainWindow::tr("VELTO network files (*.net)");
}

} // namespace

std::string MainWindow::getDataFileName() const
{
    const std::string folder =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toUtf8().toStdString();
    createWhenMissing(fs::u8path(folder));
    return folder;
}

std::string MainWindow::getVeltoNCBDataFileName() const
{
    const fs::path driverFolder = fs::u8path(getDataFileName() + "/../veltoncb");
    createWhenMissing(driverFolder);
    return fs::canonical(driverFolder).u8string() + "/config.net";
}

bool MainWindow::load()
{
    try {
        const std::string path = getVeltoNCBDataFileName();
        // Other editors and the simulator may be writing the file: only what a killed one left goes.
        const QFileInfo file(QString::fromStdString(path));
        WholeFileWriter::removeLeftovers(file.path(), {file.fileName()}, WholeFileWriter::LeftoverWriters::Ended);
        // A link that leads nowhere is something there, to be refused with the rest.
        if (!RegularFile::isAbsent(QString::fromStdString(path)))
            return load(path);
        if (!askYesNo(tr("Create default network configuration file?"))) {
            clearNetwork();
            modified = false;
            updateMenus();
            return true;
        }
        if (!createDefaultNetwork())
            throw EditorError::of(tr("Unable to create default network configuration"));
        // The file now exists: the menus offer what goes with it.
        const bool saved = save(path);
        updateMenus();
        return saved;
    } catch (const std::exception& e) {
        EditorError::show(this, tr("Load network configuration file"), e);
        updateMenus();
        return false;
    }
}

bool MainWindow::save()
{
    if (!modified)
        return true;
    try {
        if (save(getVeltoNCBDataFileName())) {
            modified = false;
            return true;
        }
    } catch (const std::exception& e) {
        EditorError::show(this, tr("Save network configuration"), e);
    }
    updateMenus();
    return false;
}

void MainWindow::on_okButton_pressed()
{
    if (save())
        close();
}

// Every close writes pending changes first; when they cannot be written the window stays
// open with them, so nothing is lost behind the user's back.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (save())
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

// Cancel with changes asks first: Yes writes them, No drops them; either way the window
// closes, unless the write fails or the user cancels the question.
bool MainWindow::closeWithChanges()
{
    const auto answer = QMessageBox::question(this, tr("Enquiry"), tr("Save the changes to the network configuration?"),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return save();
    if (answer != QMessageBox::No)
        return false;
    modified = false;
    return true;
}

void MainWindow::newNetwork()
{
    try {
        if (!createDefaultNetwork())
            throw EditorError::of(tr("Unable to create default network configuration"));
        modified = !save(getVeltoNCBDataFileName());
    } catch (const std::exception& e) {
        EditorError::show(this, tr("Save default network configuration"), e);
    }
    updateMenus();
}

void MainWindow::delNetwork()
{
    if (!askYesNo(tr("Are you sure you want to delete the whole network")))
        return;
    try {
        clearNetwork();
        fs::remove(fs::u8path(getVeltoNCBDataFileName()));
        modified = false;
    } catch (const std::exception& e) {
        EditorError::show(this, tr("Delete Network"), e);
    }
    updateMenus();
}

void MainWindow::expNetwork()
{
    QFileDialog dialog(this, tr("Export network file"), QString(), networkFileFilter());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        save(dialog.selectedFiles().first().toUtf8().toStdString());
    updateMenus();
}

// The tree is replaced only by a network read completely; after a failed read the network
// shown before is back as it was.
void MainWindow::impNetwork()
{
    QFileDialog dialog(this, tr("Import network file"), QString(), networkFileFilter());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QList<QTreeWidgetItem*> before = takeNetwork();
        const bool modifiedBefore = modified;
        try {
            if (load(dialog.selectedFiles().first().toUtf8().toStdString())) {
                qDeleteAll(before);
                modified = true;
            } else {
                restoreNetwork(before);
                modified = modifiedBefore;
            }
        } catch (const std::exception& e) {
            restoreNetwork(before);
            modified = modifiedBefore;
            EditorError::show(this, tr("Import network file"), e);
        }
    }
    updateMenus();
}

void MainWindow::clearNetwork()
{
    while (ui->treeWidget->topLevelItemCount() > 0)
        deleteItem(ui->treeWidget->topLevelItem(0));
    selectedItem = nullptr;
    updateMenus();
}

// Takes every port out of the tree, kept by the caller; the clipboard goes with them.
QList<QTreeWidgetItem*> MainWindow::takeNetwork()
{
    QList<QTreeWidgetItem*> ports;
    while (ui->treeWidget->topLevelItemCount() > 0)
        ports << ui->treeWidget->takeTopLevelItem(0);
    selectedItem = nullptr;
    clipboardItem = nullptr;
    updateMenus();
    return ports;
}

void MainWindow::restoreNetwork(const QList<QTreeWidgetItem*>& ports)
{
    clearNetwork();
    ui->treeWidget->addTopLevelItems(ports);
    for (QTreeWidgetItem* port : ports)
        port->setExpanded(true);
    updateMenus();
}

bool MainWindow::createDefaultNetwork()
{
    std::vector<RS232::Serial> ports;
    listPorts(ports);
    QList<QTreeWidgetItem*> found;
    for (const RS232::Serial& serial : ports) {
        if (!PortFilter::passes(serial.description))
            continue;
        const QString name = QString::fromUtf8(serial.portName.c_str());
        if (findNetworkPort(name) == nullptr)
            found << new NetworkPortItem(name, true);
    }
    ui->treeWidget->insertTopLevelItems(0, found);
    ui->treeWidget->setSortingEnabled(true);
    ui->treeWidget->sortByColumn(0, Qt::AscendingOrder);
    bool result = true;
    if (ui->treeWidget->topLevelItemCount() == 0)
        result = addNetworkPort(QStringLiteral("auto"), NetworkPortItem::DIRECT, 1) != nullptr;
    updateMenus();
    return result;
}

// The network configuration file: the whole tree written as JSON, and a file merged into the tree.
#include "mainwindow.h"

#include "editorerror.h"
#include "networkdeviceitem.h"
#include "networkfile.h"
#include "regularfile.h"
#include "treebatch.h"
#include "ui_mainwindow.h"
#include "wholefilewriter.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString portTypeName(NetworkPortItem::port_type_t type)
{
    switch (type) {
    case NetworkPortItem::NOT_USED:
        return QStringLiteral("ignored");
    case NetworkPortItem::DIRECT:
        return QStringLiteral("direct");
    case NetworkPortItem::LRR_NETWORK:
        return QStringLiteral("lrr");
    }
    return QStringLiteral("???");
}

// A negative retries or delay is left out, so a device that takes the port's value is written as
// just its submaster_id. For example, retries 3 and delay -1 give {"submaster_id": n, "retries":
// 3}. On reading, an absent key leaves that value unset.
QJsonObject deviceObject(const NetworkDeviceItem& device)
{
    QJsonObject object{{"submaster_id", device.submaster_id}};
    if (device.retries >= 0)
        object.insert(QStringLiteral("retries"), device.retries);
    if (device.delay >= 0)
        object.insert(QStringLiteral("delay"), device.delay);
    return object;
}

// Only children that are NetworkDeviceItem rows are written, in their tree order; other children
// are skipped.
QJsonArray deviceArray(const NetworkPortItem& port)
{
    QJsonArray devices;
    for (int i = 0; i < port.childCount(); ++i) {
        if (const auto* device = dynamic_cast<const NetworkDeviceItem*>(port.child(i)))
            devices.append(deviceObject(*device));
    }
    return devices;
}

// A direct port writes only its name and type, and its devices when it has any. Its master_id,
// retries and delay are not written, so reading the file back leaves those at whatever the port
// already held.
QJsonObject portObject(const NetworkPortItem& port)
{
    QJsonObject object{{"name", port.name}, {"type", portTypeName(port.port_type)}};
    const QJsonArray devices = deviceArray(port);
    if (port.port_type == NetworkPortItem::DIRECT) {
        // A direct port read with devices keeps them, so that a save loses nothing it read.
        if (!devices.isEmpty())
            object.insert(QStringLiteral("ncbs"), devices);
        return object;
    }
    // Every other port type writes all three values and an "ncbs" array, even an empty one.
    object.insert(QStringLiteral("master_id"), port.master_id);
    object.insert(QStringLiteral("retries"), port.retries);
    object.insert(QStringLiteral("delay"), port.delay);
    object.insert(QStringLiteral("ncbs"), devices);
    return object;
}

// Reads back the words written by portTypeName. A missing "type" reads as an empty string, and any
// unknown word throws; that ends the whole read.
NetworkPortItem::port_type_t portTypeOf(const QString& text)
{
    if (text == QLatin1String("ignored"))
        return NetworkPortItem::NOT_USED;
    if (text == QLatin1String("direct"))
        return NetworkPortItem::DIRECT;
    if (text == QLatin1String("lrr"))
        return NetworkPortItem::LRR_NETWORK;
    throw EditorError::of(MainWindow::tr("Invalid device type \"%1\"").arg(text));
}

// Reads at most NetworkFile::largestBytes and throws with the reason on any problem. Everything
// from the first NUL byte onward is dropped before parsing, so "{...}\0xyz" is parsed as "{...}".
QByteArray fileBytes(const QString& path)
{
    QByteArray bytes;
    const RegularFile::Problem problem = RegularFile::read(path, NetworkFile::largestBytes, bytes);
    if (problem != RegularFile::Problem::None)
        throw EditorError::of(MainWindow::tr("Unable to read file \"%1\": %2").arg(path, RegularFile::reason(problem)));
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

} // namespace

// One object whose "net" array holds the ports in top-level order; top-level rows that are not
// ports are skipped.
QByteArray MainWindow::writtenNetwork() const
{
    QJsonArray ports;
    for (int i = 0; i < ui->treeWidget->topLevelItemCount(); ++i) {
        if (const auto* port = dynamic_cast<const NetworkPortItem*>(ui->treeWidget->topLevelItem(i)))
            ports.append(portObject(*port));
    }
    return QJsonDocument(QJsonObject{{"net", ports}}).toJson(QJsonDocument::Indented);
}

// Leaves modified untouched; the callers decide what a successful write means for it.
bool MainWindow::save(const std::string& path)
{
    const QString filePath = QString::fromStdString(path);
    qDebug().noquote() << "Save to" << filePath;
    try {
        const QByteArray bytes = writtenNetwork();
        // The driver never reads half a network.
        const WholeFileWriter::Result result =
            WholeFileWriter::write(filePath, bytes, WholeFileWriter::LineEnds::Native);
        if (!result.written)
            throw EditorError::of(tr("Unable to write file \"%1\": %2").arg(filePath, result.reason));
        return true;
    } catch (const std::exception& e) {
        EditorError::show(this, tr("Save network configuration file"), e);
        return false;
    }
}

// Merges rather than replaces: ports already in the tree are matched by name and updated. A failed
// read can leave the ports read before the error in the tree, which is why impNetwork takes the
// tree out first and puts it back on failure.
bool MainWindow::load(const std::string& path)
{
    const QString filePath = QString::fromStdString(path);
    qDebug().noquote() << "Load from" << filePath;
    try {
        readNetwork(fileBytes(filePath), path);
    } catch (const std::exception& e) {
        EditorError::show(this, tr("Load network configuration file"), e);
        return false;
    }
    modified = false;
    selectedItem = nullptr;
    updateMenus();
    return true;
}

void MainWindow::readNetwork(const QByteArray& bytes, const std::string& path)
{
    // Only a parse failure is refused. A valid document that is an array, or that has no "net"
    // key, yields an empty port list and reads nothing without an error.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (document.isNull()) {
        throw EditorError::of(
            tr("Unable to parse file \"%1\": %2").arg(QString::fromStdString(path), error.errorString()));
    }
    // Groups all the row changes of the read into one batch, which per fitTree fits column 0 at
    // its end instead of after every row. The batch also ends when a throw leaves this function.
    const TreeBatch batch(ui->treeWidget, treeBatch);
    for (const QJsonValue& element : document.object().value(QStringLiteral("net")).toArray()) {
        // Ports read before a bad element stay in the tree.
        if (!element.isObject())
            throw EditorError::of(tr("Port structure is not an object"));
        readPort(element.toObject());
    }
}

// A missing "name" reads as an empty string, and that name is matched or created like any other.
// Keys the object lacks keep the port's current values, so a merged file overrides only what it
// states.
void MainWindow::readPort(const QJsonObject& object)
{
    const QString name = object.value(QStringLiteral("name")).toString();
    NetworkPortItem* port = findNetworkPort(name);
    if (port == nullptr) {
        port = new NetworkPortItem(name, false);
        ui->treeWidget->addTopLevelItem(port);
    }
    port->set_port_type(portTypeOf(object.value(QStringLiteral("type")).toString()));
    if (object.contains(QStringLiteral("master_id")))
        port->set_master_id(object.value(QStringLiteral("master_id")).toInt());
    if (object.contains(QStringLiteral("retries")))
        port->set_retries(object.value(QStringLiteral("retries")).toInt());
    if (object.contains(QStringLiteral("delay")))
        port->set_delay(object.value(QStringLiteral("delay")).toInt());
    // Devices merged earlier show the port's values in their rows.
    for (int i = 0; i < port->childCount(); ++i) {
        if (auto* device = dynamic_cast<NetworkDeviceItem*>(port->child(i)))
            device->update_row();
    }
    // When "ncbs" is absent or not an array, the port's existing devices stay as they are and none
    // are added.
    const QJsonValue devices = object.value(QStringLiteral("ncbs"));
    if (devices.isArray())
        readDevices(port, devices.toArray());
}

// A missing submaster_id reads as 0. Retries and delay are set only when the file states them.
void MainWindow::readDevices(NetworkPortItem* port, const QJsonArray& devices)
{
    for (const QJsonValue& element : devices) {
        if (!element.isObject())
            throw EditorError::of(tr("NCB structure is not an object"));
        const QJsonObject object = element.toObject();
        NetworkDeviceItem* device = addNetworkDevice(port, object.value(QStringLiteral("submaster_id")).toInt());
        if (object.contains(QStringLiteral("retries")))
            device->set_retries(object.value(QStringLiteral("retries")).toInt());
        if (object.contains(QStringLiteral("delay")))
            device->set_delay(object.value(QStringLiteral("delay")).toInt());
    }
}

// Building and describing small network trees for the network editor's tests.
#pragma once

#include "networkdeviceitem.h"
#include "networkportitem.h"

#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QTreeWidget>

inline NetworkPortItem* addPort(QTreeWidget& tree, const QString& name, NetworkPortItem::port_type_t type,
                                int masterId = 0, bool present = false)
{
    // Type and master id go through the item's setters after it joins the tree; masterId 0 and
    // present false are the defaults.
    auto* port = new NetworkPortItem(name, present);
    tree.addTopLevelItem(port);
    port->set_port_type(type);
    port->set_master_id(masterId);
    return port;
}

inline NetworkDeviceItem* addDevice(NetworkPortItem* port, int submasterId, int retries = -1, int delay = -1)
{
    // Submaster 12 gives the row name "NCB .12"; retries and delay default to -1.
    auto* device = new NetworkDeviceItem(QStringLiteral("NCB .%1").arg(submasterId), port);
    device->set_submaster_id(submasterId);
    device->set_retries(retries);
    device->set_delay(delay);
    return device;
}

// Every value and row text of a port and its devices, one line each.
inline QStringList describe(const NetworkPortItem* port)
{
    // The texts of columns 0 and 1 follow the fields, so a test sees both what the item holds and
    // what its row shows.
    QStringList lines{QStringLiteral("%1 present=%2 type=%3 master=%4 retries=%5 delay=%6 | %7 | %8")
                          .arg(port->name)
                          .arg(port->present)
                          .arg(port->port_type)
                          .arg(port->master_id)
                          .arg(port->retries)
                          .arg(port->delay)
                          .arg(port->text(0), port->text(1))};
    for (int i = 0; i < port->childCount(); ++i) {
        // Every child is taken as a NetworkDeviceItem, as addDevice makes them.
        const auto* device = dynamic_cast<const NetworkDeviceItem*>(port->child(i));
        lines << QStringLiteral("  %1 port=%2 submaster=%3 retries=%4 delay=%5 | %6 | %7")
                     .arg(device->name, device->port->name)
                     .arg(device->submaster_id)
                     .arg(device->retries)
                     .arg(device->delay)
                     .arg(device->text(0), device->text(1));
    }
    return lines;
}

inline QStringList describe(const QTreeWidget& tree)
{
    QStringList lines;
    // Ports come in tree order, each followed by its own device lines.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        lines << describe(static_cast<const NetworkPortItem*>(tree.topLevelItem(i)));
    return lines;
}

// Whether the icon shows the picture stored under the resource path (and that picture exists).
inline bool showsIcon(const QIcon& icon, const QString& path)
{
    // Both sides are rendered at 32 pixels and compared as images; a missing resource gives a null
    // image and so false, never a match between two empty icons.
    const QImage expected = QIcon(path).pixmap(32).toImage();
    return !expected.isNull() && icon.pixmap(32).toImage() == expected;
}

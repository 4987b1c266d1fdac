/*
 * Keeps a port row's values and draws its row: the name icon depends on whether the port is
 * present, and the second column's text and icon depend on the port type. Paste rules accept a
 * port onto any port in use, or a device onto a radio-network port that has no child with that
 * submaster identifier. Copying a port replaces its values and all its children with copies of the
 * source's device rows. Each device copy has its fields set directly and its row drawn once.
 */
#include "networkportitem.h"

#include "networkdeviceitem.h"
#include "rowicon.h"

#include <QObject>

namespace {

// A present port gets the adapter icon whatever its name; an absent port named "auto" gets the
// search icon, and any other absent port gets the ignore icon.
QString portIcon(const QString& name, bool present)
{
    if (present)
        return QStringLiteral(":/res/usb.ico");
    if (name == QLatin1String("auto"))
        return QStringLiteral(":/res/find.ico");
    return QStringLiteral(":/res/ignore.ico");
}

} // namespace

NetworkPortItem::NetworkPortItem(const QString& name, bool present)
    : NetworkItem(name, nullptr, PORT_ITEM)
    , present(present)
    , port_type(NOT_USED)
    , master_id(0)
    , retries(5)
    , delay(5000)
{
    // The row is drawn at once, so a new port shows "Not used" with retries 5 and delay 5000
    // stored, though not yet displayed.
    update_row();
}

QString NetworkPortItem::to_string() const
{
    return name;
}

void NetworkPortItem::update_row()
{
    setText(0, name);
    setIcon(0, RowIcon::named(portIcon(name, present)));
    // A type outside the enumeration leaves the properties column as it was.
    switch (port_type) {
    case DIRECT:
        setText(1, QObject::tr("Direct NCB"));
        setIcon(1, RowIcon::named(QStringLiteral(":/res/network-wired-3.ico")));
        break;
    case LRR_NETWORK:
        // For example, master 3 with the defaults reads "LRR ID: 3, retries: 5, delay: 5000".
        setText(1, QObject::tr("LRR ID: %1, retries: %2, delay: %3").arg(master_id).arg(retries).arg(delay));
        setIcon(1, RowIcon::named(QStringLiteral(":/res/network-wireless.ico")));
        break;
    case NOT_USED:
        setText(1, QObject::tr("Not used"));
        setIcon(1, RowIcon::named(QStringLiteral(":/res/ignore.ico")));
        break;
    }
}

bool NetworkPortItem::can_add() const
{
    return port_type == LRR_NETWORK;
}

bool NetworkPortItem::can_copy_from(const NetworkItem* item) const
{
    // Refuses a null item, the port itself, and any paste onto an unused port.
    if (item == nullptr || item == this || port_type == NOT_USED)
        return false;
    // A port source is accepted onto any port in use, direct ones included, and its whole content
    // then replaces this port's.
    if (item->type() == PORT_ITEM)
        return true;
    const auto* device = dynamic_cast<const NetworkDeviceItem*>(item);
    // A device goes only onto a radio-network port, and only when no child already has its
    // submaster identifier, so a paste never adds a duplicate identifier.
    return device != nullptr && port_type == LRR_NETWORK && find_device(device->submaster_id) == nullptr;
}

void NetworkPortItem::copy_from(const NetworkItem* item)
{
    if (!can_copy_from(item))
        return;
    if (const auto* source = dynamic_cast<const NetworkPortItem*>(item))
        copy_port(*source);
    else if (const auto* device = dynamic_cast<const NetworkDeviceItem*>(item))
        add_copy_of(*device);
}

void NetworkPortItem::set_port_type(port_type_t type)
{
    port_type = type;
    update_row();
}

void NetworkPortItem::set_master_id(int id)
{
    master_id = id;
    update_row();
}

void NetworkPortItem::set_retries(int count)
{
    retries = count;
    update_row();
}

void NetworkPortItem::set_delay(int value)
{
    delay = value;
    update_row();
}

// Runs for every device read, over every device before it: the item type is told by its
// number rather than by a cast.
NetworkDeviceItem* NetworkPortItem::find_device(int submaster_id) const
{
    for (int i = 0; i < childCount(); ++i) {
        QTreeWidgetItem* item = child(i);
        if (item->type() != DEVICE_ITEM)
            continue;
        auto* device = static_cast<NetworkDeviceItem*>(item);
        if (device->submaster_id == submaster_id)
            return device;
    }
    return nullptr;
}

void NetworkPortItem::copy_port(const NetworkPortItem& source)
{
    port_type = source.port_type;
    master_id = source.master_id;
    retries = source.retries;
    delay = source.delay;
    // takeChildren detaches every child row and qDeleteAll frees them before the copies are added.
    // Since can_copy_from refuses this port itself, the loop never reads children that were just
    // deleted.
    qDeleteAll(takeChildren());
    for (int i = 0; i < source.childCount(); ++i) {
        // Children that are not devices are skipped.
        if (const auto* device = dynamic_cast<const NetworkDeviceItem*>(source.child(i)))
            add_copy_of(*device);
    }
    // Only this row is drawn here; each device copy drew its own row in add_copy_of.
    update_row();
}

// The values are set before the one row update: a paste makes hundreds of these rows.
void NetworkPortItem::add_copy_of(const NetworkDeviceItem& source)
{
    // Passing this as the parent appends the row as the last child and expands this port.
    auto* device = new NetworkDeviceItem(source.name, this);
    device->submaster_id = source.submaster_id;
    device->retries = source.retries;
    device->delay = source.delay;
    device->update_row();
}

/*
 * Shows one radio device as a row under its port. The label is "master.submaster", with the master
 * id taken from the port. Column 1 shows retries and delay: the device's own value when it is zero
 * or more, otherwise the port's value marked as inherited. Each setter redraws the row.
 */
#include "networkdeviceitem.h"

#include "networkportitem.h"
#include "rowicon.h"

#include <QObject>
#include <QStringList>

namespace {

// One value of the device row: the own number, or the port's followed by a mark when inherited.
QStringList shownValue(int own, int inherited)
{
    // Own 3 gives {"3", ""}; own -1 with the port's 5 gives {"5", " (inherit)"}.
    if (own >= 0)
        return {QString::number(own), QString()};
    return {QString::number(inherited), QObject::tr(" (inherit)")};
}

} // namespace

// A new device has submaster 1, and its retries and delay are -1, so it shows the port's values.
NetworkDeviceItem::NetworkDeviceItem(const QString& name, NetworkPortItem* port)
    : NetworkItem(name, port, DEVICE_ITEM)
    , port(port)
    , submaster_id(1)
    , retries(-1)
    , delay(-1)
{
    update_row();
}

QString NetworkDeviceItem::to_string() const
{
    // Without a port, the master id shows as 0, so submaster 1 reads "0.1".
    const int masterId = port != nullptr ? port->master_id : 0;
    return QStringLiteral("%1.%2").arg(masterId).arg(submaster_id);
}

void NetworkDeviceItem::update_row()
{
    setText(0, to_string());
    setIcon(0, RowIcon::named(QStringLiteral(":/res/device.ico")));
    // Without a port, a negative own value is shown as itself with the inherit mark, such as "-1
    // (inherit)".
    const QStringList shownRetries = shownValue(retries, port != nullptr ? port->retries : retries);
    const QStringList shownDelay = shownValue(delay, port != nullptr ? port->delay : delay);
    setText(1, QObject::tr("retries: %1%2, delay: %3%4")
                   .arg(shownRetries.at(0), shownRetries.at(1), shownDelay.at(0), shownDelay.at(1)));
}

bool NetworkDeviceItem::can_add() const
{
    return true;
}

bool NetworkDeviceItem::can_copy_from(const NetworkItem* item) const
{
    return item != nullptr && item != this && dynamic_cast<const NetworkDeviceItem*>(item) != nullptr;
}

void NetworkDeviceItem::copy_from(const NetworkItem* item)
{
    if (!can_copy_from(item))
        return;
    // Only retries and delay are copied; the submaster_id stays, so the target keeps its own
    // address.
    const auto* source = static_cast<const NetworkDeviceItem*>(item);
    retries = source->retries;
    delay = source->delay;
    update_row();
}

void NetworkDeviceItem::set_submaster_id(int id)
{
    submaster_id = id;
    update_row();
}

void NetworkDeviceItem::set_retries(int count)
{
    retries = count;
    update_row();
}

void NetworkDeviceItem::set_delay(int value)
{
    delay = value;
    update_row();
}

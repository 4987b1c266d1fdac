#pragma once

#include "networkitem.h"

#include <cstdint>

class NetworkDeviceItem;

// A serial port: a top-level row of the network tree. Its children are the radio devices of
// the long range radio network that it heads.
class NetworkPortItem : public NetworkItem
{
public:
    enum port_type_t : std::int32_t { NOT_USED = 0, DIRECT = 1, LRR_NETWORK = 2 };

    NetworkPortItem(const QString& name, bool present);

    QString to_string() const override;
    void update_row() override;
    bool can_add() const override;
    bool can_copy_from(const NetworkItem* item) const override;
    void copy_from(const NetworkItem* item) override;

    // The setters store the value as given and rewrite this row only, not the device rows.
    void set_port_type(port_type_t type);
    void set_master_id(int id);
    void set_retries(int count);
    void set_delay(int value);

    // The device of this port with the given submaster identifier, or null.
    NetworkDeviceItem* find_device(int submaster_id) const;

    // Found on this computer by the serial-port enumeration.
    const bool present;
    port_type_t port_type;
    int master_id;
    int retries;
    int delay;

private:
    void copy_port(const NetworkPortItem& source);
    void add_copy_of(const NetworkDeviceItem& source);
};

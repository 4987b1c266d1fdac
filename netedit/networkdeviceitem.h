#pragma once

#include "networkitem.h"

class NetworkPortItem;

// A radio device of a port's long range radio network: always a child row of its port.
// A negative retries or delay means that the port's value is inherited.
class NetworkDeviceItem : public NetworkItem
{
public:
    NetworkDeviceItem(const QString& name, NetworkPortItem* port);

    // "master.submaster", such as 3.12.
    QString to_string() const override;
    void update_row() override;
    bool can_add() const override;
    bool can_copy_from(const NetworkItem* item) const override;
    void copy_from(const NetworkItem* item) override;

    // The setters store the value as given and rewrite the row.
    void set_submaster_id(int id);
    void set_retries(int count);
    void set_delay(int value);

    // The owning port, which is also the tree parent.
    NetworkPortItem* const port;
    int submaster_id;
    int retries;
    int delay;
};

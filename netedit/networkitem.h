#pragma once

#include <QString>
#include <QTreeWidgetItem>

// A row of the network tree: a serial port or a radio device under it. Each item keeps its own
// values, rewrites its own row when they change and decides what may be pasted onto it.
class NetworkItem : public QTreeWidgetItem
{
public:
    // Carried as the tree item's type number.
    enum item_type_t { PORT_ITEM = 1, DEVICE_ITEM = 2 };

    // With a parent, the item becomes its last child and the parent is expanded.
    NetworkItem(const QString& name, QTreeWidgetItem* parent, item_type_t type);
    ~NetworkItem() override;

    // The text that names the item, as the property dialogs show it in their titles.
    virtual QString to_string() const = 0;
    // Rewrites the texts and icons of both columns from the item's values.
    virtual void update_row() = 0;
    // Whether a device may be added while this item is selected.
    virtual bool can_add() const = 0;
    // Whether item may be pasted onto this item.
    virtual bool can_copy_from(const NetworkItem* item) const = 0;
    // Pastes item onto this item; does nothing when can_copy_from refuses it.
    virtual void copy_from(const NetworkItem* item) = 0;

    // The port name or the device name.
    const QString name;
};

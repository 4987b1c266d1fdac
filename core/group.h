#pragma once

#include "settings.h"

#include <QCoreApplication>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>

class GroupArea;
class NCB;
class Scene;

// One lamp group of a unit. A group id is ip[0] << 16 | ip[1] << 8 | index; -1 means none.
// Copies share the area and its scene items.
class Group
{
    Q_DECLARE_TR_FUNCTIONS(Group)

public:
    Group(int channel, unsigned index);

    NCB& getNCB() const;
    static NCB& getNCB(int id);
    static Group& fromId(int id);
    static int idOf(int channel, unsigned index);
    static int idOf(const NCB& ncb, unsigned index);
    // The group index within its unit; the inverse of idOf for the index.
    static unsigned indexOf(int id);
    static int getCh(int id);
    // "G <second address byte>.<index + 1>", e.g. "G 3.3".
    QString getQName() const;

    // Gives the group a 400 x 400 square around p, kept 200 units inside the scene, and shows it.
    void newArea(Scene* scene, QPointF p);
    // Rebuilds the scene items of the existing area; the area ends unselected.
    void newArea(Scene* scene);
    // Releases the scene items, then the area; the stored record keeps its own reference.
    void delArea();
    void setEdit(bool edit);

    int liveBrightness;
    bool liveIP;
    int liveIP3;
    int liveIP4;
    std::shared_ptr<Settings::Area> area;
    int channel;
    unsigned index;
    // Declared last, so it is released before the area when the group goes.
    std::shared_ptr<GroupArea> groupArea;

    // Returned by failed group lookups: channel -1, index 16; never written.
    static Group Null;

private:
    static std::uint16_t addressKeyOf(int id);
    static int encodeId(const std::uint8_t ip[2], unsigned index);
    void shareWithStoredRecord();
};

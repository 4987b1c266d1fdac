// Linking the stored site records to the units the driver reported, and back.
#include "mainwindow.h"

#include "globals.h"
#include "group.h"
#include "groupsperunit.h"
#include "scene.h"
#include "settings.h"


void MainWindow::linkNCB_Info()
{
    // The records read at start, or last saved, are used as they are; a city's file is large.
    if (!settings->recordsAreCurrent()) {
        ncbs.infos.clear();
        settings->load(Settings::settings_t::ncb);
    }
    bool changed = false;
    NCB* lastShownOwner = nullptr;
    for (NCB& unit : ncbs.units) {
        if (unit.channel >= 0 && unit.ip[0] != 0)
            if (NCB* owner = linkUnit(unit, changed))
                lastShownOwner = owner;
    }
    // Showing an area once selected it, which made its unit current.
    if (lastShownOwner != nullptr)
        makeCurrent(*lastShownOwner);
    // Areas are built without a repaint of their own.
    scene->update();
    // Showing an area made its unit current; the lowest address is current again.
    if (!ncbs.byAddress.empty())
        makeCurrent(ncbs.units[ncbs.byAddress.begin()->second]);
    // Beneath the driver's "init_done": a refresh that asks the unit waits in a loop.
    pageRefresh.post();
    // Last, as a failed save throws: the link's handler of the info queues its notice, and the
    // site stays linked and shown.
    if (changed)
        settings->save(Settings::settings_t::ncb);
}

// Shares the stored areas with the unit's groups and shows them; a unit without record gets one.
// Returns the unit that the last area shown belongs to by its address, or null.
NCB* MainWindow::linkUnit(NCB& unit, bool& changed)
{
    NCB* shownOwner = nullptr;
    const std::uint16_t key = unit.addressKey();
    auto entry = ncbs.infos.find(key);
    if (entry == ncbs.infos.end()) {
        NCB_Info record{};
        record.ip[0] = unit.ip[0];
        record.ip[1] = unit.ip[1];
        entry = ncbs.infos.emplace(key, std::move(record)).first;
        changed = true;
    }
    const NCB_Info& record = entry->second;
    unit.since = QDateTime::fromString(QString::fromStdString(record.since), QStringLiteral("yyyyMMddhhmm"));
    for (unsigned i = 0; i < groupsPerUnit; ++i) {
        if (!unit.groups[i])
            continue;
        Group& group = *unit.groups[i];
        // A stored area without corners would draw nothing and block a new area for the group.
        const std::shared_ptr<Settings::Area>& stored = record.areas[i];
        group.area = stored && !stored->knees.empty() ? stored : nullptr;
        if (group.area) {
            group.newArea(scene);
            // Showing an area once selected it, which made it its unit's remembered group.
            shownOwner = &Group::getNCB(Group::idOf(unit, i));
            shownOwner->currentGroup = i;
        }
    }
    return shownOwner;
}

void MainWindow::unlinkNCB_Info()
{
    // All at once: the groups then let go of areas whose items are gone.
    scene->removeAllAreas();
    for (NCB& unit : ncbs.units) {
        for (unsigned i = 0; i < groupsPerUnit; ++i) {
            Group& group = unit.getGroup(i);
            if (group.area)
                group.delArea();
        }
        unit.delGroups();
    }
    scene->update(QRectF());
}

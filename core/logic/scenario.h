#pragma once

#include "lumieventlist.h"

#include <QUuid>

#include <cstddef>
#include <optional>
#include <vector>

// One dimming programme of a lamp group: the weekdays or the date it applies on and its
// switch points. A scenario with days == 0 is bound to a date (or, with no date, to no day).
class Scenario
{
public:
    static constexpr unsigned char everyDay = 0x7F;

    // Where an edit changed the points: from position first on, removed old points gave way to
    // added new ones; the points before and after are the same.
    struct Edit
    {
        std::size_t first;
        std::size_t removed;
        std::size_t added;
    };

    Scenario();
    explicit Scenario(int grId);
    Scenario(int grId, unsigned char days, unsigned char month, unsigned char dom);

    // 1..7 for the first weekday set (Monday first), 8 for bit 7 alone, 9 for no day.
    int order() const;

    void sort();
    // Drops points that share a time (keeping `keep`, else the later one) and points that
    // repeat the brightness of the point before them.
    void normalize(LumiEvent* keep);
    void insertLumiEvent(const LumiEvent& e);
    // Many points at once, in the order insertLumiEvent one by one would leave them, with one
    // sort instead of one per point.
    void insertLumiEvents(const std::vector<LumiEvent>& points);
    void insertLumiEvent(double t, double percent);
    void removeLumiEvent(LumiEvent* e);
    // The graph's double-click: removes the first point within tolerance of t, else inserts one
    // at (t, percent); then normalize(nullptr). Says where the points changed when they were
    // normalised before, and nothing when the normalisation may have changed any of them.
    std::optional<Edit> addOrRemoveLumiEvent(double t, double percent, double tolerance);
    LumiEvent* findLumiEvent(double t, double tolerance);
    // The point whose brightness holds just before t.
    LumiEvent* findLumiRange(double t);
    // The first point at exactly this time (hours counted from noon).
    LumiEvent* findLumiEvent(unsigned char hour, unsigned char minute);

    // Same group and same days or date; the uuid and the switch points are not compared.
    bool operator==(const Scenario& other) const;

    int grId;
    QUuid uuid;
    unsigned char days;
    unsigned char month;
    unsigned char dom;
    LumiEventList events;

private:
    LumiEventList::iterator firstWithin(double t, double tolerance);
    Edit removeFromNormal(LumiEventList::iterator found);
    Edit insertIntoNormal(LumiEventList::iterator at, const LumiEvent& point);
};

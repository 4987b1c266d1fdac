#pragma once

#include <functional>

class Driver;
class Group;
class NCB;
class QWidget;
class Settings;

// What the tool-box pages and their requests need of the main window, handed to them instead of
// the window: a page sees no more of it than this, and a test can fill in only what it uses.
// The current unit is the registry's (currentNCB) for everyone.
struct PageContext
{
    // Parent of the page's boxes, dialogs and request dialogs.
    QWidget* window = nullptr;
    // The driver link, null while stopped.
    std::function<Driver*()> link;
    // The group selected on the site map, null when none.
    std::function<Group*()> selectedGroup;
    // The program's settings, null until the window has them.
    std::function<Settings*()> settings;
    // Makes the group with the id current, or none, and refreshes the page on view.
    std::function<void(int groupId)> chooseGroup;
    // Refreshes the page on view, unless a request is pending; asked while a refresh runs, it
    // refreshes once more after that one, from the event loop.
    std::function<void()> refreshPage;
    // Asks the current unit, passed as unit, for its control source.
    std::function<void(NCB& unit)> fetchMode;
};

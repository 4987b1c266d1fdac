#pragma once

#include "linkguard.h"

class Group;
class NCB;
struct PageContext;

// What an action of the main window or one of its pages started on: the link, the current unit
// and the selected group. Every modal loop runs the event loop, in which the link may end and
// destroy its units and their groups, and "Try again?" may start a new link whose units and
// groups take the same addresses; so the link itself is compared too. While the link is still
// the one started with, every unit and group of it is still there, current or not.
class ActionTarget
{
public:
    // The context outlives the target.
    explicit ActionTarget(const PageContext& context);

    // True when the link started with still runs and its unit and group are still current.
    bool stillCurrent() const;
    // True when the link started with still runs, whatever unit and group are current now.
    bool sameLink() const;

private:
    const PageContext& context;
    const LinkGuard link;
    const NCB* const unit;
    const Group* const group;
};

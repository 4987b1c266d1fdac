/*
 * Records the link, the current unit and the selected group when an action starts, and later
 * compares them with the current ones through the page context.
 */
#include "actiontarget.h"

#include "globals.h"
#include "pagecontext.h"

ActionTarget::ActionTarget(const PageContext& context)
    : context(context)
    , unit(currentNCB)
    , group(context.selectedGroup())
{
}

bool ActionTarget::stillCurrent() const
{
    return sameLink() && unit == currentNCB && group == context.selectedGroup();
}

bool ActionTarget::sameLink() const
{
    // Needs both the guard to report the same link and the context to still have a link.
    return link.sameLink() && context.link() != nullptr;
}

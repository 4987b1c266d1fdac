#include "actiontarget.h"

#include "globals.h"
#include "mainwindow.h"

ActionTarget::ActionTarget(const MainWindow& window)
    : window(window)
    , unit(currentNCB)
    , group(window.selectedGroup())
{
}

bool ActionTarget::stillCurrent() const
{
    return sameLink() && unit == currentNCB && group == window.selectedGroup();
}

bool ActionTarget::sameLink() const
{
    return link.sameLink() && window.link() != nullptr;
}

#include "actiontarget.h"

#include "driver.h"
#include "globals.h"
#include "mainwindow.h"

ActionTarget::ActionTarget(const MainWindow& window)
    : window(window)
    , link(window.link())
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
    return !link.isNull() && link == window.link();
}

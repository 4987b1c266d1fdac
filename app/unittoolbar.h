#pragma once

#include <QObject>

#include <deque>

class DeferredDeletion;
class NCB;
class NCB_Registry;
class QTimer;
class QToolBar;

// The units' buttons in the window's tool bar, behind its connect button: one per unit, grey, and
// yellow while its unit is current. A long channel list is shown a batch per turn of the event
// loop, so that the window keeps painting and answering meanwhile.
class UnitToolBar : public QObject
{
    Q_OBJECT
public:
    // Buttons made in one go; a list past that is shown a batch at a time.
    static constexpr int batchSize = 512;

    // The buttons go into toolBar, for the units of registry.
    UnitToolBar(QToolBar* toolBar, NCB_Registry& registry, QObject* parent);

    // Appends the button of the unit at index in the registry, named after the unit.
    void addButton(unsigned index);
    // Leaves the button to a later batch; showQueuedButtons starts the batches.
    void queueButton(unsigned index);
    void showQueuedButtons();
    bool buttonsQueued() const;
    // Forgets the buttons still queued: nothing of an ending link is made.
    void dropQueuedButtons();

    // The button then names the unit by its address.
    void showAddress(NCB& unit);
    void markCurrent(NCB& unit);
    void unmarkCurrent(NCB& unit);
    void moveAddressedButtonsToEnd();
    // Takes the button of every unit of the registry out of the tool bar.
    void removeButtons();

signals:
    void unitClicked(unsigned index);
    // The last queued button is there.
    void queuedButtonsShown();

private:
    void makeQueuedButtons();
    void removeButtonOf(NCB& unit, DeferredDeletion& doomed);

    QToolBar* toolBar;
    NCB_Registry& registry;
    // Units whose buttons are still to be made, in list order.
    std::deque<unsigned> queuedButtons;
    QTimer* batchTimer;
};

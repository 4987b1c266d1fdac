#include "unittoolbar.h"
#include "windowblockedeventfilter.h"
#include "deferreddeletion.h"
#include "unitbuttonaction.h"

#include "ncbregistry.h"

#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>
#include <vector>

namespace {

const QString unitStyle = QStringLiteral("background-color:lightGray");
const QString currentUnitStyle = QStringLiteral("background-color:yellow");

} // namespace

UnitToolBar::UnitToolBar(QToolBar* toolBar, NCB_Registry& registry, QObject* parent)
    : QObject(parent), toolBar(toolBar), registry(registry), batchTimer(new QTimer(this))
{
    batchTimer->setObjectName(QStringLiteral("buttonTimer"));
    connect(batchTimer, &QTimer::timeout, this, &UnitToolBar::makeQueuedButtons);
    toolBar->installEventFilter(new WindowBlockedEventFilter(toolBar));
}

// A list that names the channel twice: the later element's button replaces the earlier one.
void UnitToolBar::addButton(unsigned index)
{
    NCB& unit = registry.units[index];
    if (unit.button || unit.action) {
        auto* doomed = new DeferredDeletion(this);
        removeButtonOf(unit, *doomed);
        doomed->deleteLater();
    }
    auto* button = new QPushButton(QString::fromStdString(unit.name), toolBar);
    button->setStyleSheet(unitStyle);
    auto* action = new UnitButtonAction(button, toolBar);
    toolBar->addAction(action);
    unit.button = button;
    unit.action = action;
    connect(button, &QPushButton::clicked, this, [this, index] { emit unitClicked(index); });
}

void UnitToolBar::queueButton(unsigned index)
{
    queuedButtons.push_back(index);
}

void UnitToolBar::showQueuedButtons()
{
    if (queuedButtons.empty())
        return;
    // Laid out once, when the last button is there.
    toolBar->layout()->setEnabled(false);
    batchTimer->start(0);
}

bool UnitToolBar::buttonsQueued() const
{
    return !queuedButtons.empty();
}

void UnitToolBar::dropQueuedButtons()
{
    batchTimer->stop();
    queuedButtons.clear();
}

// One batch per turn keeps the window painting and answering while a long list is shown.
void UnitToolBar::makeQueuedButtons()
{
    for (int made = 0; made < batchSize && !queuedButtons.empty(); ++made) {
        addButton(queuedButtons.front());
        queuedButtons.pop_front();
    }
    if (!queuedButtons.empty())
        return;
    batchTimer->stop();
    toolBar->layout()->setEnabled(true);
    toolBar->layout()->invalidate();
    emit queuedButtonsShown();
}

// A unit whose "channels" element failed has no button to show its address on.
void UnitToolBar::showAddress(NCB& unit)
{
    if (unit.button)
        unit.button->setText(QString::fromStdString(unit.toString()));
}

void UnitToolBar::markCurrent(NCB& unit)
{
    if (unit.button)
        unit.button->setStyleSheet(currentUnitStyle);
}

void UnitToolBar::unmarkCurrent(NCB& unit)
{
    if (unit.button)
        unit.button->setStyleSheet(unitStyle);
}

// Only the addressed buttons out of place are moved: those already at the end in address order
// stay, and every other button keeps its place anyway.
void UnitToolBar::moveAddressedButtonsToEnd()
{
    std::vector<QAction*> addressed;
    for (const auto& entry : registry.byAddress) {
        if (QWidgetAction* action = registry.units[entry.second].action)
            addressed.push_back(action);
    }
    const QList<QAction*> shown = toolBar->actions();
    const auto inPlace = std::mismatch(addressed.rbegin(), addressed.rend(), shown.rbegin(), shown.rend());
    const auto misplacedEnd = inPlace.first.base();
    QAction* before = misplacedEnd != addressed.end() ? *misplacedEnd : nullptr;
    for (auto action = addressed.begin(); action != misplacedEnd; ++action)
        toolBar->removeAction(*action);
    for (auto action = addressed.begin(); action != misplacedEnd; ++action)
        toolBar->insertAction(before, *action);
}

// The tool bar is laid out once afterwards, not once per button taken off.
void UnitToolBar::removeButtons()
{
    toolBar->layout()->setEnabled(false);
    auto* doomed = new DeferredDeletion(this);
    for (NCB& unit : registry.units)
        removeButtonOf(unit, *doomed);
    doomed->deleteLater();
    toolBar->layout()->setEnabled(true);
    toolBar->layout()->invalidate();
}

// Deleted later: the stop may run inside a click of this very button.
void UnitToolBar::removeButtonOf(NCB& unit, DeferredDeletion& doomed)
{
    if (unit.button)
        unit.button->disconnect(this);
    if (unit.action) {
        toolBar->removeAction(unit.action);
        doomed.add(unit.action);
    }
    if (unit.button)
        doomed.add(unit.button);
    unit.action = nullptr;
    unit.button = nullptr;
}

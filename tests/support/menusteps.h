// Works through the popup menus that the code under test opens.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

// What a context menu showed: its title and each action as "text" or "(text)" when disabled.
struct MenuSeen
{
    QString title;
    QStringList actions;
};

// Works through the popup menus that the code under test opens, one step at a time. Each step
// acts through a queued call, so a dialog that it opens does not block the next step.
class MenuSteps : public QObject
{
public:
    using Step = std::function<bool()>;

    MenuSteps()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            if (!steps.empty() && steps.front()())
                steps.pop_front();
        });
        timer.start(20);
    }

    void chooseMenuItem(const QString& text, MenuSeen* seen = nullptr)
    {
        steps.push_back([text, seen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            QAction* chosen = nullptr;
            if (seen)
                seen->title = menu->title();
            for (QAction* action : menu->actions()) {
                if (seen)
                    seen->actions << (action->isEnabled() ? action->text() : "(" + action->text() + ")");
                if (action->text() == text)
                    chosen = action;
            }
            QMetaObject::invokeMethod(menu, [menu, chosen] {
                if (!chosen) {
                    menu->close();
                    return;
                }
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            }, Qt::QueuedConnection);
            return true;
        });
    }

    bool done() const { return steps.empty(); }

private:
    QTimer timer;
    std::deque<Step> steps;
};

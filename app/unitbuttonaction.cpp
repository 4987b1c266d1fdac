#include "unitbuttonaction.h"

#include <QToolBar>

UnitButtonAction::UnitButtonAction(QPushButton* button, QToolBar* toolBar)
    : QWidgetAction(toolBar), button(button)
{
}

// Only the tool bar that holds the button can show it; elsewhere the action has no widget.
QWidget* UnitButtonAction::createWidget(QWidget* parent)
{
    if (button.isNull() || button->parentWidget() != parent)
        return nullptr;
    return button;
}

// Taken out of the tool bar: hidden, and kept for when the action comes back.
void UnitButtonAction::deleteWidget(QWidget* widget)
{
    widget->hide();
}

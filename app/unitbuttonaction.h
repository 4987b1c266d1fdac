#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidgetAction>

class QToolBar;

// Shows a unit's button in the tool bar. The button is a child of the tool bar from the start
// and stays one while the action is taken out and put back: Qt's own way of letting a button
// go moves it out of the window, which walks every widget of the window, and a city's tool
// bar holds thousands of them.
class UnitButtonAction : public QWidgetAction
{
public:
    // button has toolBar as its parent.
    UnitButtonAction(QPushButton* button, QToolBar* toolBar);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    QPointer<QPushButton> button;
};

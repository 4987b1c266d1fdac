/*
 * Every 20 ms, looks through the top-level windows and answers each visible message box once. It
 * records the box's title, text and icon and then clicks a button. The box's "velto_answered"
 * property marks it, so a box that stays visible until it closes is not recorded twice.
 */
#include "messageboxanswerer.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QWidget>

MessageBoxAnswerer::MessageBoxAnswerer(QMessageBox::StandardButton answer, QObject* parent)
    : QObject(parent), answer(answer)
{
    connect(&timer, &QTimer::timeout, this, &MessageBoxAnswerer::poll);
    timer.start(20);
}

QStringList MessageBoxAnswerer::texts() const
{
    QStringList result;
    for (const Seen& box : boxes)
        result << box.text;
    return result;
}

QStringList MessageBoxAnswerer::titles() const
{
    QStringList result;
    for (const Seen& box : boxes)
        result << box.title;
    return result;
}

void MessageBoxAnswerer::poll()
{
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && !box->property("velto_answered").toBool())
            answerBox(box);
    }
}

// The button is the chosen answer, or else the default button, the escape button or the first
// button, in that order. A box with no buttons is ended with result 0.
void MessageBoxAnswerer::answerBox(QMessageBox* box)
{
    box->setProperty("velto_answered", true);
    boxes.append({box->windowTitle(), box->text(), box->icon()});
    QAbstractButton* button = box->button(answer);
    if (!button)
        button = box->defaultButton();
    if (!button)
        button = box->escapeButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button)
        button->click();
    else
        box->done(0);
}

#include "pressedbutton.h"

#include <QCoreApplication>
#include <QMouseEvent>

PressedButton::PressedButton(QAbstractButton* button)
    : button(button)
{
}

PressedButton::~PressedButton()
{
    if (button.isNull())
        return;
    button->setDown(false);
    // A release on a button that is up only ends its press: the real release, still to come,
    // then neither clicks it nor lets a move press it again.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(button->mapToGlobal(QPoint())), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
}

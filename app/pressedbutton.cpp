#include "pressedbutton.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMouseEvent>

PressedButton::PressedButton(QAbstractButton* button)
    : button(button)
{
    // Every event loop, a dialog's or a request's wait, goes through the dispatcher. Both signals
    // are watched, as glib's dispatcher tells a pass that may sleep by aboutToBlock only.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const auto noteLoop = [this] { loopRan = true; };
    awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, noteLoop);
    aboutToBlock = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, noteLoop);
}

PressedButton::~PressedButton()
{
    stopWatching();
    if (loopRan)
        end();
}

void PressedButton::end()
{
    stopWatching();
    // Ended once: this object's end leaves the button alone.
    loopRan = false;
    if (button.isNull())
        return;
    button->setDown(false);
    // A release on a button that is up only ends its press: the real release, still to come,
    // then neither clicks it nor lets a move press it again.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(button->mapToGlobal(QPoint())), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
}

void PressedButton::stopWatching()
{
    QObject::disconnect(awake);
    QObject::disconnect(aboutToBlock);
}

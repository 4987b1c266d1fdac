#pragma once

#include <QAbstractButton>
#include <QPointer>

// The press of a button whose pressed() runs dialogs or requests. Their modal loops take the
// release away from the button, which would stay drawn down and, while the mouse is still held,
// press itself again when the mouse moves over it. The press ends when this object does.
class PressedButton
{
public:
    explicit PressedButton(QAbstractButton* button);
    ~PressedButton();

    PressedButton(const PressedButton&) = delete;
    PressedButton& operator=(const PressedButton&) = delete;

private:
    QPointer<QAbstractButton> button;
};

#pragma once

#include <QAbstractButton>
#include <QMetaObject>
#include <QPointer>

// The press of a button whose pressed() runs dialogs or requests. Their modal loops take the
// release away from the button, which would stay drawn down and, while the mouse is still held,
// press itself again when the mouse moves over it. So when an event loop ran while this object
// lived, the press ends when this object does; otherwise the button keeps its press and gets
// its release as any button does.
class PressedButton
{
public:
    explicit PressedButton(QAbstractButton* button);
    ~PressedButton();

    // Ends the press now, for a dialog that opens after this object has gone: its loop would
    // take the release away, though none ran while this object lived.
    void end();

    PressedButton(const PressedButton&) = delete;
    PressedButton& operator=(const PressedButton&) = delete;

private:
    void stopWatching();

    QPointer<QAbstractButton> button;
    bool loopRan = false;
    QMetaObject::Connection awake;
    QMetaObject::Connection aboutToBlock;
};

#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

// While it lives, input from the user is dropped everywhere in the program, as a modal dialog drops
// it for the windows behind it. Events that the program sends itself still pass, and so does input
// for a modal window that opens meanwhile: its user must be able to answer it.
class UserInputBlocker : public QObject
{
    Q_OBJECT
public:
    UserInputBlocker();
    ~UserInputBlocker() override;

    // Clicks, keys, wheel, touch, tablet and drops; not the close from a window's title bar.
    static bool isUserInput(QEvent::Type type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QPointer<QWidget> modalAtStart;
};

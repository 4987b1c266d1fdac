#pragma once

#include <QObject>

// Once triggered, cancels every open dialog and every dialog shown later, so that a program
// asked to end is not held up by a wizard or a box that waits for the operator.
class DialogCanceller : public QObject
{
    Q_OBJECT
public:
    explicit DialogCanceller(QObject* parent = nullptr);
    ~DialogCanceller() override;

    void cancelAll();
    bool triggered() const { return active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void cancelLater(QObject* dialog);

    bool active = false;
};

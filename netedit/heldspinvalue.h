#pragma once

#include <QMetaObject>

class QSpinBox;

// Shows a stored value in a spin box, which clamps it to its range, and gives the stored value
// back unchanged unless the user has changed the box since: an untouched dialog changes nothing.
class HeldSpinValue
{
public:
    explicit HeldSpinValue(QSpinBox* box);
    ~HeldSpinValue();
    HeldSpinValue(const HeldSpinValue&) = delete;
    HeldSpinValue& operator=(const HeldSpinValue&) = delete;

    void show(int value);
    // The shown value as given, or the box's value after the user changed it.
    int value() const;

private:
    QSpinBox* box;
    int held;
    bool edited;
    QMetaObject::Connection editConnection;
};

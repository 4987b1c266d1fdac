/*
 * Keeps the value last shown next to the spin box and watches the box's change signal to know
 * whether the user has changed it since.
 */
#include "heldspinvalue.h"

#include <QObject>
#include <QSpinBox>

HeldSpinValue::HeldSpinValue(QSpinBox* box)
    : box(box)
    , held(box->value())
    , edited(false)
{
    editConnection = QObject::connect(box, qOverload<int>(&QSpinBox::valueChanged), [this] { edited = true; });
}

HeldSpinValue::~HeldSpinValue()
{
    // The handler captures this, so it must not run once the object is gone.
    QObject::disconnect(editConnection);
}

void HeldSpinValue::show(int value)
{
    // setValue may emit valueChanged, which marks the box as edited, so edited is cleared only
    // after it.
    box->setValue(value);
    held = value;
    edited = false;
}

int HeldSpinValue::value() const
{
    return edited ? box->value() : held;
}

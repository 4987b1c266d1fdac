/*
 * Holds guarded pointers and, on its own destruction, deletes those objects that are still alive.
 */
#include "deferreddeletion.h"

DeferredDeletion::DeferredDeletion(QObject* parent)
    : QObject(parent)
{
}

DeferredDeletion::~DeferredDeletion()
{
    for (const QPointer<QObject>& object : objects)
        delete object.data();
}

void DeferredDeletion::add(QObject* object)
{
    objects.emplace_back(object);
}

#pragma once

#include <QObject>
#include <QString>

// The child of parent with this object name and type, found at any depth. A missing one ends
// the test program: every check after it would speak of an object that is not there.
template <typename T = QObject>
T* child(const QObject& parent, const QString& name)
{
    T* found = parent.findChild<T*>(name);
    if (found == nullptr)
        qFatal("no %s", qPrintable(name));
    return found;
}

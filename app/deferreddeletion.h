#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

// Deletes the objects it was given when it is itself deleted. Handed to deleteLater, it lets
// thousands of objects go with one posted event instead of one each: every posted event wakes
// the event loop with a system call.
class DeferredDeletion : public QObject
{
    Q_OBJECT
public:
    // The parent takes it along if the event loop never gets to it, as when a window ends.
    explicit DeferredDeletion(QObject* parent);
    ~DeferredDeletion() override;

    // Objects deleted meanwhile by someone else are skipped.
    void add(QObject* object);

private:
    std::vector<QPointer<QObject>> objects;
};

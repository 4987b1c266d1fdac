#pragma once

#include <QObject>

#include <functional>

// Work that a receiver of a signal must not do beneath its sender, such as opening a modal loop:
// posted, it runs once from the event loop, however often it was posted meanwhile.
class PostedCall
{
public:
    // Nothing runs once context is gone.
    PostedCall(QObject* context, std::function<void()> call);

    void post();
    // Runs the call now when it is posted, for work that must not wait for an event loop that
    // may never come.
    void runIfPosted();

private:
    QObject* const context;
    const std::function<void()> call;
    bool posted = false;
};

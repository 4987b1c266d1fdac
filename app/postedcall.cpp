/*
 * The posted flag merges repeated posts into one queued run and lets runIfPosted run the call
 * early, after which the queued run does nothing.
 */
#include "postedcall.h"

#include <utility>

PostedCall::PostedCall(QObject* context, std::function<void()> call)
    : context(context)
    , call(std::move(call))
{
}

void PostedCall::post()
{
    if (posted)
        return;
    posted = true;
    QMetaObject::invokeMethod(context, [this] { runIfPosted(); }, Qt::QueuedConnection);
}

void PostedCall::runIfPosted()
{
    if (!posted)
        return;
    // Cleared before the call, so the call may post itself again.
    posted = false;
    call();
}

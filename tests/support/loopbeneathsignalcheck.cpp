// Linked into every test program: ends the program with a failure as soon as an event loop is
// about to wait beneath the delivery of a signal of the link or of the site map. In such a loop
// the link may end and take the units, groups and map items from under the sender, and the
// driver's later frames wait until the loop ends; the receivers post that work instead.
#include "loopbeneathsignalcheck.h"

#include "signaldelivery.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace {

int allowances = 0;

void failLoopBeneathSignal()
{
    if (allowances > 0)
        return;
    // Fatal: the loop would wait for a user who is not there, until the test's time runs out.
    if (const char* signal = SignalDelivery::current())
        qFatal("An event loop waits beneath the delivery of %s; its receiver must post what opens a loop", signal);
}

void watchLoopsBeneathSignals()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr)
        qFatal("no event dispatcher to watch for loops beneath signals");
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &failLoopBeneathSignal);
}

} // namespace

LoopBeneathSignalAllowed::LoopBeneathSignalAllowed()
{
    ++allowances;
}

LoopBeneathSignalAllowed::~LoopBeneathSignalAllowed()
{
    --allowances;
}

Q_COREAPP_STARTUP_FUNCTION(watchLoopsBeneathSignals)

#include "driverlink.h"

#include "driver.h"
#include "globals.h"

#include <QPointer>

unsigned DriverLink::currentGeneration = 0;

Driver* const& DriverLink::driver() const
{
    return current;
}

void DriverLink::make()
{
    Q_ASSERT(current == nullptr);
    current = new Driver;
    connect(current, &Driver::info, this, &DriverLink::info);
    connect(current, &Driver::error, this, &DriverLink::error);
    connect(current, &Driver::fatal, this, &DriverLink::fatal);
    connect(current, &Driver::ended, this, &DriverLink::ended);
    connect(current, &Driver::stalled, this, &DriverLink::stalled);
}

void DriverLink::discard()
{
    deleteDriver();
}

bool DriverLink::end()
{
    // Whatever holds the link's units or groups across a loop sees them go from here on, also in
    // the loops of the shutdown below.
    ++currentGeneration;
    emit ending();
    if (current != nullptr) {
        const QPointer<Driver> link = current;
        current->shutdown();
        // The shutdown waits with the event loop running: a stop meanwhile did the rest, and a
        // link started after it is not this one's to end.
        if (link.isNull())
            return false;
        current->disconnect(this);
        deleteDriver();
    }
    emit unitsGoing();
    ncbs.byChannel.clear();
    ncbs.byAddress.clear();
    ncbs.units.clear();
    // The records stay: the next link uses them unless "ncb.cnf" changed meanwhile.
    return true;
}

unsigned DriverLink::generation()
{
    return currentGeneration;
}

// The only place a link is deleted; a transaction waiting on it sees it go and ends as failed.
void DriverLink::deleteDriver()
{
    delete current;
    current = nullptr;
}

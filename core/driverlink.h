#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class Driver;

// The life of the one link to the driver program: making its Driver, passing on its signals,
// ending it. The end is the only place where the units and groups the link reported die; whoever
// holds one of them across an event loop takes a LinkGuard first and checks it afterwards, since
// in that loop the link may end and a new one may start with units at the same addresses.
class DriverLink : public QObject
{
    Q_OBJECT
public:
    // The running link, null while none runs. A reference, so that a holder reads the link of
    // the moment rather than the one of the time it asked.
    Driver* const& driver() const;

    // Makes a new link whose signals this object passes on; none may run yet.
    void make();
    // Deletes a link whose start failed. It reported no units and nothing of it was handled yet,
    // so the generation stays and what it queued is still shown.
    void discard();
    // Ends the link, also when none runs: advances the generation, emits ending(), shuts the
    // driver down and deletes it, emits unitsGoing() and empties the registry but for its
    // records. False when a stop or a start in the event loop of the shutdown did the rest.
    bool end();

    // Advanced as a link begins to end, before its units go; a link starts only after such an end.
    static unsigned generation();

signals:
    // The Driver's, passed on until its shutdown has returned.
    void info(const QJsonObject& info);
    void error(QString message, QString id);
    void fatal(QString message);
    void ended(QString message);
    void stalled();
    // The link begins to end: nothing of it is handled from here on, also in the shutdown's loop.
    void ending();
    // The units and their groups are destroyed right after this.
    void unitsGoing();

private:
    void deleteDriver();

    static unsigned currentGeneration;

    Driver* current = nullptr;
};

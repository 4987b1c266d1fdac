#pragma once

#include "readoutcome.h"

#include <QString>
#include <QVector>

class QJsonArray;

// One driver channel: the port it runs on and the one NCB reached through it.
struct ChannelSpec
{
    QString portName;
    quint8 ip0 = 0;
    quint8 ip1 = 0;
    bool remote = false;

    // The NCB's address as "ip0.ip1", the key of its stored state.
    QString address() const;
};

// The simulated network: the network editor's "config.net", or the built-in site without it:
// a direct NCB on the port "auto" and an LRR network on COM2 with the NCBs 2.2, 2.3 and 2.4,
// the two ports in the order the editor lists them in the system locale ("auto" first in
// en_US, "COM2" first in C).
// Each "lrr" port gives one channel per device, address [master_id, submaster_id], remote.
// Each "direct" port gives one channel whose NCB has the address [a, 1], a being the smallest
// number from 1 up that is neither the master_id of any "lrr" port of the file nor already
// taken by an earlier "direct" port. "ignored" ports give no channel.
class NetworkConfig
{
public:
    static QString folder();   // the driver folder "veltoncb", created when missing
    static QString filePath(); // folder() + "/config.net"

    // With a reason in `error` when the file is refused or is not a network.
    ReadOutcome load(const QString& path, QString* error);
    void useBuiltInSite();

    // The built-in site as the network editor writes it, so that the editor opens the network
    // that the main program shows. False with a reason in `error` when it cannot be written
    // whole; no file is then left there.
    static bool writeBuiltInSite(const QString& path, QString* error);

    const QVector<ChannelSpec>& channels() const;

private:
    bool readPorts(const QJsonArray& ports, QString* error);

    QVector<ChannelSpec> specs;
};

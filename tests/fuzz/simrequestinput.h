// One request of the simulator's request harness, handed to a simulated NCB.
#pragma once

#include "simncb.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>

namespace SimRequestInput {

// Starts the request's job and, where the NCB took it, ends the job at once, so that the
// command's effect on the NCB's state runs too (a job ends on a timer of tens of milliseconds
// or more, which a fuzzer cannot wait for).
inline void run(SimNcb& ncb, const QJsonObject& request)
{
    const QString cmd = request.value(QLatin1String("cmd")).toString();
    if (!SimNcb::knowsCommand(cmd))
        return;
    ncb.handle(cmd, request.value(QLatin1String("id")).toString(), request);
    QTimer* job = ncb.findChild<QTimer*>(QStringLiteral("jobTimer"));
    if (job == nullptr || !job->isActive())
        return;
    job->start(0);
    // A timer of 0 ms is due at once; the rounds only bound the wait.
    for (int round = 0; round < 100 && job->isActive(); ++round)
        QCoreApplication::processEvents();
}

} // namespace SimRequestInput

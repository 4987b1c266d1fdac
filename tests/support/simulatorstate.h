// What the simulator keeps for its controllers, also while it runs: its state file, then the
// journals of the changes since, as its next start reads them.
#pragma once

#include "filecontent.h"

#include <QJsonObject>
#include <QString>

// The entries by address ("1.1") that the files in the simulator's folder hold.
inline QJsonObject storedSimulatorNcbs(const QString& folder)
{
    const QJsonObject state = readJson(folder + QStringLiteral("/veltomoc-state.json"));
    QJsonObject ncbs = state.value("ncbs").toObject();
    const double generation = state.value("generation").toDouble();
    for (const char* journal : {"/veltomoc-state.json.journal-folding", "/veltomoc-state.json.journal"}) {
        // A last line without its line feed is a record that a kill cut.
        QList<QByteArray> records = fileBytes(folder + QLatin1String(journal)).split('\n');
        records.removeLast();
        for (const QByteArray& record : qAsConst(records)) {
            const QJsonObject members = QJsonDocument::fromJson(record).object();
            // Older than the state file: left by a kill just after a whole save.
            if (members.value("generation").toDouble() < generation)
                continue;
            const QJsonObject entries = members.value("ncbs").toObject();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                ncbs.insert(it.key(), it.value());
        }
    }
    return ncbs;
}

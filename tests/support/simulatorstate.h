// What the simulator keeps for its controllers, also while it runs: its state file, then the
// journals of the changes since, as its next start reads them.
#pragma once

#include "filecontent.h"

#include <QJsonObject>
#include <QString>

// The entries by address ("1.1") that the files in the simulator's folder hold.
inline QJsonObject storedSimulatorNcbs(const QString& folder)
{
    QJsonObject ncbs = readJson(folder + QStringLiteral("/veltomoc-state.json")).value("ncbs").toObject();
    for (const char* journal : {"/veltomoc-state.json.journal-folding", "/veltomoc-state.json.journal"}) {
        // A last line without its line feed is a record that a kill cut.
        QList<QByteArray> records = fileBytes(folder + QLatin1String(journal)).split('\n');
        records.removeLast();
        for (const QByteArray& record : qAsConst(records)) {
            const QJsonObject entries = QJsonDocument::fromJson(record).object().value("ncbs").toObject();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                ncbs.insert(it.key(), it.value());
        }
    }
    return ncbs;
}

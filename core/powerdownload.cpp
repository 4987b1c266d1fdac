/*
 * Checks a "PCdownload" result and decodes the text of each group into a local set. The set goes
 * into the Outcome only when the count matches and every text decodes.
 */
#include "powerdownload.h"

#include "group.h"
#include "groupsperunit.h"
#include "ncb.h"

#include <QJsonArray>

namespace PowerDownload {

Outcome decode(const QJsonValue& result, const NCB& ncb)
{
    Outcome download;
    const QJsonArray texts = result.toArray();
    // The count is kept even when the result is refused, so a caller can report how many elements
    // came.
    download.count = texts.size();
    if (download.count != groupsPerUnit) {
        download.status = Status::WrongCount;
        return download;
    }
    PowerConsumptionInfoSet records;
    for (unsigned i = 0; i < groupsPerUnit; ++i) {
        const QString text = texts.at(int(i)).toString();
        PowerConsumptionInfo record;
        // Text i is keyed by the id of group index i on this unit.
        record.grId = Group::idOf(ncb, i);
        // The first failure stops the loop, and the records gathered so far are dropped with the
        // local set.
        if (!record.decode(text.toStdString())) {
            download.status = Status::BadRecord;
            download.badText = text;
            return download;
        }
        records.emplace(record.grId, record);
    }
    download.records = std::move(records);
    return download;
}

} // namespace PowerDownload

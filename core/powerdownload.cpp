#include "powerdownload.h"

#include "group.h"
#include "ncb.h"

#include <QJsonArray>

namespace {
constexpr int groupsPerUnit = 16;
}

PowerDownload decodePowerDownload(const QJsonValue& result, const NCB& ncb)
{
    PowerDownload download;
    const QJsonArray texts = result.toArray();
    download.count = texts.size();
    if (download.count != groupsPerUnit) {
        download.status = PowerDownload::Status::WrongCount;
        return download;
    }
    PowerConsumptionInfoSet records;
    for (unsigned i = 0; i < groupsPerUnit; ++i) {
        const QString text = texts.at(int(i)).toString();
        PowerConsumptionInfo record;
        record.grId = Group::idOf(ncb, i);
        if (!record.decode(text.toStdString())) {
            download.status = PowerDownload::Status::BadRecord;
            download.badText = text;
            return download;
        }
        records.emplace(record.grId, record);
    }
    download.records = std::move(records);
    return download;
}

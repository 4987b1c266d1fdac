#pragma once

#include "powerconsumptioninfo.h"

#include <QJsonValue>
#include <QString>

class NCB;

// A "PCdownload" result taken apart: exactly 16 record texts, the one of group index i at i.
// The records are handed out only when all 16 decode, so a bad reply never leaves a part
// of the unit's records looking complete.
namespace PowerDownload {

enum class Status { Complete, WrongCount, BadRecord };

struct Outcome
{
    Status status = Status::Complete;
    // Elements of the result; a result that is no array counts as empty.
    int count = 0;
    // The first text that did not decode; an element that is no string reads as empty text.
    QString badText;
    // Keyed by the group ids of the unit; empty unless Complete.
    PowerConsumptionInfoSet records;
};

Outcome decode(const QJsonValue& result, const NCB& ncb);

} // namespace PowerDownload

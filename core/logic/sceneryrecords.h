#pragma once

#include "groupsperunit.h"
#include "scenerylist.h"

#include <QJsonArray>
#include <QVector>

// The scenario records of "SceneryUpload" and "SceneryDownload": one JSON object per switch
// point with "hour", "minute", "days", "dom", "month", "grNo" (1..16) and "br", in wall-clock
// time (see NoonShift).
namespace SceneryRecords {

// Group by group, scenario by scenario in list order, point by point.
QJsonArray forUpload(const SceneryList (&lists)[groupsPerUnit]);

// Adds the switch point of every record to the scenario of its group, days and date, which is
// made (and inserted) when the list has none yet; list i gets the group id firstGroupId | i.
// Records that are no object or empty are skipped. Returns the group numbers outside 1..16
// of the records skipped for them, in record order.
QVector<int> addDownloaded(const QJsonArray& records, int firstGroupId, SceneryList (&lists)[groupsPerUnit]);

} // namespace SceneryRecords

#pragma once

#include "groupsperunit.h"
#include "groupstate.h"
#include "projectversion.h"
#include "scenarioschedule.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <array>

// What one simulated NCB keeps across driver processes, as stored in the state file
// under its address. Besides the NCB's own data it holds two switches for tests:
// "answers" (false: the NCB never answers) and "fail" (command name -> error code that
// the command then ends with).
struct NcbState
{
    bool answers = true;
    QHash<QString, int> failures;
    QString release = QStringLiteral("VeltoMOC ") + QLatin1String(ProjectVersion::text);
    int maxBr = 100;
    QChar controlSource = QLatin1Char('S'); // the "setCS" letter: B, S, K or M
    int ntx = 4;
    qint64 clockOffsetMs = 0;
    ScenarioSchedule schedule;
    std::array<GroupState, groupsPerUnit> groups;

    static bool isControlSource(const QString& letter);
    static NcbState fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};

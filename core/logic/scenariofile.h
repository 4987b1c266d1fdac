#pragma once

#include "scenerylist.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Scenario files ("*.vsc"): {"scenarios": [{"days" | "month" and "dom", "events": [{"hour",
// "minute", "brightness"}]}]}, hours counted from noon. A file carries no group, NCB or uuid,
// so its scenarios can go to any group.
class ScenarioFile
{
public:
    // Indented JSON of the scenarios in list order.
    static QByteArray write(const SceneryList& list);
    // The file's scenarios as new scenarios of group grId, switch points in time order, every
    // value in its low byte. Throws std::runtime_error for text that is no JSON.
    static std::vector<Scenario> read(const QByteArray& text, int grId);
    // Appends ".vsc" unless the text after the path's last '.' is exactly "vsc".
    static QString withExtension(const QString& path);
};

#pragma once

#include <QCoreApplication>
#include <QString>

class Scenario;

// The scenario editor. For now it provides the titles by which scenarios are listed;
// its texts are translated in the context "SceneryEditor".
class SceneryEditor
{
    Q_DECLARE_TR_FUNCTIONS(SceneryEditor)

public:
    // "<group>: <date>" for a date scenario, else "<group>: <weekdays>", e.g. "G 5.3: Work days".
    static QString getSceneryName(const Scenario* s);
    // Day index 0 is Monday; an index outside 0..6 gives an empty text.
    static QString getDayName(int i);
    // Month index 0 is January; an index outside 0..11 gives an empty text.
    static QString getMonthName(int i);

private:
    static QString dateName(unsigned dom, unsigned month);
    static QString weekdaysName(unsigned days);
    static QString dayRunsName(unsigned days);
};

#include "sceneryeditor.h"

#include "group.h"
#include "scenario.h"

#include <QStringList>

namespace {

const char* const dayNames[] = {
    QT_TRANSLATE_NOOP("SceneryEditor", "Monday"),   QT_TRANSLATE_NOOP("SceneryEditor", "Tuesday"),
    QT_TRANSLATE_NOOP("SceneryEditor", "Wednesday"), QT_TRANSLATE_NOOP("SceneryEditor", "Thursday"),
    QT_TRANSLATE_NOOP("SceneryEditor", "Friday"),   QT_TRANSLATE_NOOP("SceneryEditor", "Saturday"),
    QT_TRANSLATE_NOOP("SceneryEditor", "Sunday"),
};

const char* const monthNames[] = {
    QT_TRANSLATE_NOOP("SceneryEditor", "January"), QT_TRANSLATE_NOOP("SceneryEditor", "February"),
    QT_TRANSLATE_NOOP("SceneryEditor", "March"),   QT_TRANSLATE_NOOP("SceneryEditor", "April"),
    QT_TRANSLATE_NOOP("SceneryEditor", "May"),     QT_TRANSLATE_NOOP("SceneryEditor", "June"),
    QT_TRANSLATE_NOOP("SceneryEditor", "July"),    QT_TRANSLATE_NOOP("SceneryEditor", "August"),
    QT_TRANSLATE_NOOP("SceneryEditor", "September"), QT_TRANSLATE_NOOP("SceneryEditor", "October"),
    QT_TRANSLATE_NOOP("SceneryEditor", "November"), QT_TRANSLATE_NOOP("SceneryEditor", "December"),
};

constexpr int dayCount = 7;
constexpr int monthCount = 12;

constexpr unsigned noDays = 0x00;
constexpr unsigned allDays = 0x7f;
constexpr unsigned workDays = 0x1f;
constexpr unsigned weekend = 0x60;

bool hasDay(unsigned days, int i)
{
    return i < dayCount && (days & (1u << i)) != 0;
}

} // namespace

QString SceneryEditor::getSceneryName(const Scenario* s)
{
    const QString group = Group::fromId(s->grId).getQName();
    if (s->month != 0 && s->dom != 0)
        return QStringLiteral("%1: %2").arg(group, dateName(s->dom, s->month));
    return QStringLiteral("%1: %2").arg(group, weekdaysName(s->days));
}

QString SceneryEditor::getDayName(int i)
{
    return i >= 0 && i < dayCount ? tr(dayNames[i]) : QString();
}

QString SceneryEditor::getMonthName(int i)
{
    return i >= 0 && i < monthCount ? tr(monthNames[i]) : QString();
}

QString SceneryEditor::dateName(unsigned dom, unsigned month)
{
    // A month number from outside (an NCB, a file) that names no month is shown as a number.
    const QString monthText = month <= monthCount ? getMonthName(int(month) - 1) : QString::number(month);
    return QStringLiteral("%1. %2").arg(dom).arg(monthText);
}

QString SceneryEditor::weekdaysName(unsigned days)
{
    switch (days) {
    case noDays:
        return tr("Never");
    case allDays:
        return tr("Always");
    case workDays:
        return tr("Work days");
    case weekend:
        return tr("Weekend");
    default:
        return dayRunsName(days);
    }
}

QString SceneryEditor::dayRunsName(unsigned days)
{
    QStringList runs;
    for (int first = 0; first < dayCount; ++first) {
        if (!hasDay(days, first))
            continue;
        int last = first;
        while (hasDay(days, last + 1))
            ++last;
        QString run = getDayName(first);
        if (last - first >= 2)
            run += QStringLiteral(" - ") + getDayName(last);
        else if (last - first == 1)
            run += QStringLiteral(", ") + getDayName(last);
        runs << run;
        first = last;
    }
    return runs.join(QStringLiteral(", "));
}

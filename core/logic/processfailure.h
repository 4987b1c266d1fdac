#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>

// What the user is told when the driver program's process fails: the cause in plain words,
// without the traffic monitor's markers.
class ProcessFailure
{
    Q_DECLARE_TR_FUNCTIONS(ProcessFailure)
public:
    enum class ProgramFile { Missing, NotExecutable, Present };

    ProcessFailure() = delete;

    static ProgramFile programFile(const QString& program);
    // With simulatorHint, a missing program's text names the way back to the simulator; for the
    // simulator itself that would be wrong advice.
    static QString text(QProcess::ProcessError error, const QString& program, ProgramFile file, bool simulatorHint);
    static QString exitText(int exitCode, const QString& program);
};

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
    static QString text(QProcess::ProcessError error, const QString& program, ProgramFile file);
    static QString exitText(int exitCode, const QString& program);
};

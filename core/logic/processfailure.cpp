/*
 * Builds the text the user sees when the driver process fails. The caller first classifies the
 * program path with programFile, then passes that result to text, which only uses it for
 * QProcess::FailedToStart. exitText covers a process that ended with an exit code.
 */
#include "processfailure.h"

#include <QFileInfo>

ProcessFailure::ProgramFile ProcessFailure::programFile(const QString& program)
{
    const QFileInfo file(program);
    // Existence is checked first, so a missing path gives Missing. A directory, or a file that
    // cannot be executed, gives NotExecutable.
    if (!file.exists())
        return ProgramFile::Missing;
    if (!file.isFile() || !file.isExecutable())
        return ProgramFile::NotExecutable;
    return ProgramFile::Present;
}

QString ProcessFailure::text(QProcess::ProcessError error, const QString& program, ProgramFile file, bool simulatorHint)
{
    switch (error) {
    case QProcess::FailedToStart:
        // Only a failed start looks at file, because only then can the program file be the cause.
        // Every other error ignores it.
        if (file == ProgramFile::Missing) {
            const QString missing = tr("The driver program \"%1\" was not found.").arg(program);
            if (!simulatorHint)
                return missing;
            return missing + QLatin1Char('\n')
                   + tr("This suite has no driver for real controllers: Settings → Driver → Simulation brings the "
                        "simulator back.");
        }
        if (file == ProgramFile::NotExecutable)
            return tr("The driver program \"%1\" is not executable").arg(program);
        return tr("The driver program \"%1\" could not be started").arg(program);
    case QProcess::Crashed:
        return tr("The driver program \"%1\" crashed").arg(program);
    case QProcess::Timedout:
        return tr("The driver program \"%1\" did not answer in time").arg(program);
    case QProcess::ReadError:
        return tr("Reading from the driver program \"%1\" failed").arg(program);
    case QProcess::WriteError:
        return tr("Writing to the driver program \"%1\" failed").arg(program);
    case QProcess::UnknownError:
        // UnknownError leaves the switch and gets the general text that follows it.
        break;
    }
    return tr("The driver program \"%1\" failed").arg(program);
}

QString ProcessFailure::exitText(int exitCode, const QString& program)
{
    // The first arg fills %1 with the program and the second fills %2 with the code.
    return tr("The driver program \"%1\" ended with exit code %2").arg(program).arg(exitCode);
}

// A test program run once more as the main program: copied into a folder of its own under the
// program's name, so that it finds its data folder and the files beside it as the program does,
// and started there with ProgramAsChild::argument. The copy runs the program's whole start, as
// its main does, with a user of the test's own built with each pass's application.
#pragma once

#include "startup.h"
#include "testpaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

namespace ProgramAsChild {

inline const char argument[] = "--as-program";

// In main: whether this process is the copy.
inline bool requested(int argc, char* argv[])
{
    return argc == 2 && qstrcmp(argv[1], argument) == 0;
}

// In the copy: the program's start without arguments; onApplicationBuilt runs whenever a pass has
// built its application.
inline int run(char* argv0, void (*onApplicationBuilt)())
{
    qAddPreRoutine(onApplicationBuilt);
    char* arguments[] = {argv0, nullptr};
    return Startup::run(1, arguments);
}

// The test program (self) as "veltozem2" in folder, with links to the named entries of the run
// directory beside it; the program's path, or an empty one when the copy failed.
inline QString copyInto(const QString& self, const QString& folder, const QStringList& runDirEntries)
{
    const QString program = folder + QStringLiteral("/veltozem2");
    if (!QFile::copy(self, program))
        return QString();
    for (const QString& name : runDirEntries) {
        if (!QFile::link(TestPaths::runDir() + QLatin1Char('/') + name, folder + QLatin1Char('/') + name))
            return QString();
    }
    return program;
}

} // namespace ProgramAsChild

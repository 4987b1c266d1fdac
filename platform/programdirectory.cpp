#include "programdirectory.h"

#include <QDir>
#include <QFileInfo>

namespace ProgramDirectory {

QString path()
{
    // The kernel's link to the running file: neither argv[0] nor PATH can mislead it.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

bool enter()
{
    const QString directory = path();
    return !directory.isEmpty() && QDir::setCurrent(directory);
}

} // namespace ProgramDirectory

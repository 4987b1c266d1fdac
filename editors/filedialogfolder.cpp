#include "filedialogfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace FileDialogFolder {

namespace {

QString& lastUsed()
{
    static QString folder;
    return folder;
}

} // namespace

QString initial()
{
    if (!lastUsed().isEmpty())
        return lastUsed();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A dialog given a missing folder would open in the working directory.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void remember(const QString& chosenFile)
{
    lastUsed() = QFileInfo(chosenFile).absolutePath();
}

} // namespace FileDialogFolder

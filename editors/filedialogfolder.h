#pragma once

#include <QString>

// The folder in which the file dialogs open: the one last used in this run, else the user's
// documents folder. The working directory is the program's own folder, which holds nothing of
// the operator's.
namespace FileDialogFolder {

QString initial();

// The folder of a file the operator chose becomes the one the next dialog opens in.
void remember(const QString& chosenFile);

} // namespace FileDialogFolder

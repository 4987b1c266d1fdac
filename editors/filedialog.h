#pragma once

#include <QFileDialog>

// A file dialog as every dialog of the program opens one: detail view, in the folder that
// FileDialogFolder names, for an existing file to open or for any name to save under.
class FileDialog : public QFileDialog
{
public:
    FileDialog(QWidget* parent, AcceptMode mode, const QString& nameFilter);
};

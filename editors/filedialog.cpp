/*
 * Sets up a Qt file dialog: save mode accepts any name, open mode only an existing file, and both
 * open in FileDialogFolder::initial().
 */
#include "filedialog.h"

#include "filedialogfolder.h"

FileDialog::FileDialog(QWidget* parent, AcceptMode mode, const QString& nameFilter)
    : QFileDialog(parent, QString(), QString(), QString())
{
    setFileMode(mode == AcceptSave ? AnyFile : ExistingFile);
    setNameFilter(nameFilter);
    setViewMode(Detail);
    setAcceptMode(mode);
    setDirectory(FileDialogFolder::initial());
}

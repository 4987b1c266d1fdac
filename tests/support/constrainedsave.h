#pragma once

#include <QMetaType>
#include <QString>

// Runs a test row a second time in a child process of the same test program, where a save meets
// one of the conditions under which it must keep the previous file or take another road:
//   FileSizeLimit   no file may grow past a given size (RLIMIT_FSIZE with SIGXFSZ ignored, as a
//                   shell or a service manager may start a program)
//   FullFileSystem  the folder is a small file system of its own, full but for a little room
//   LockedFolder    the process may write the files in the folder but not the folder itself
//                   (as root it drops to the user "nobody", which root's own rights would hide)
//   LockedFolderAndFileSizeLimit  both of the last two
// A test function over a column "constraint" starts with
//     CONSTRAINED_SAVE_CHILD(constrained);
// and in the child builds its files in constrained.folder() and calls constrain() right before
// the save. The child checks what the save did; its failure or skip becomes the test row's.
class ConstrainedSave
{
public:
    enum Constraint { FileSizeLimit, FullFileSystem, LockedFolder, LockedFolderAndFileSizeLimit };

    static bool inChild();
    // Test process: reruns the current test function and row in a child, waiting for its end.
    static void runChild();

    // Adds the column "constraint" with the rows where a save does not fit: past a file-size
    // limit and on a full file system. With the locked folder, also the column "written",
    // false in those rows, and a row in place in a locked folder, where the file is written.
    static void addStandardRows(bool withLockedFolder = false);

    // Child: for FullFileSystem mounts the small file system over the folder.
    explicit ConstrainedSave(Constraint constraint);

    // Empty when the machine allows the constraint, else why not (the row is then skipped).
    const QString& unavailable() const { return whyUnavailable; }
    const QString& folder() const { return folderPath; }
    // Applies the constraint. Past it at most `room` bytes more can be written: into each file
    // under a file-size limit, on the full file system in all (whole blocks of it only).
    bool constrain(qint64 room);

private:
    void mountSmallFileSystem();
    bool fillFileSystem(qint64 room);
    bool dropToUnprivilegedUser();
    static bool limitFileSize(qint64 bytes);

    Constraint constraint;
    QString folderPath;
    QString whyUnavailable;
};

Q_DECLARE_METATYPE(ConstrainedSave::Constraint)

// In the test process reruns the row in a child and returns; in the child fetches the row's
// "constraint", declares the ConstrainedSave `name` for it and skips the row where the machine
// does not allow the constraint.
#define CONSTRAINED_SAVE_CHILD(name)                                                                                   \
    if (!ConstrainedSave::inChild())                                                                                   \
        return ConstrainedSave::runChild();                                                                            \
    QFETCH(ConstrainedSave::Constraint, constraint);                                                                   \
    ConstrainedSave name(constraint);                                                                                  \
    if (!name.unavailable().isEmpty())                                                                                 \
        QSKIP(qPrintable(name.unavailable()))

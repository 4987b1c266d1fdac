#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

// Runs a test row a second time in a child process of the same test program, where a save meets
// one of the conditions under which it must keep the previous file or take another road:
//   FileSizeLimit   no file may grow past a given size (RLIMIT_FSIZE with SIGXFSZ ignored, as a
//                   shell or a service manager may start a program)
//   FileSizeLimitBelowPrevious  the limit at half the given size, which is the previous file's
//   FileSizeLimitSignalAtDefault  the limit of FileSizeLimit with SIGXFSZ at its default action,
//                   as "ulimit -f" in a shell leaves it: it ends a program that does not ignore it,
//                   so only a save by a program that the child starts can meet it
//   FullFileSystem  the folder is a small file system of its own, full but for a little room
//   LockedFolder    the process may write the files in the folder but not the folder itself
//                   (as root it drops to the user "nobody", which root's own rights would hide)
//   LockedFolderAndFileSizeLimit  both of the last two
//   LockedFolderAndFileSizeLimitBelowPrevious  a locked folder and the limit at half the size
//   LockedFolderOnFullFileSystem  a locked folder on the full file system
//   StickyFolder    the folders are writable by all and sticky, the files root's and writable by
//                   all, the process "nobody": it may add a file but not rename it over root's
//                   (needs root)
// A test function over a column "constraint" starts with
//     CONSTRAINED_SAVE_CHILD(constrained);
// and in the child builds its files in constrained.folder() and calls constrain() right before
// the save; a program it starts after that comes from runnableCopy(). The child checks what the
// save did; its failure or skip becomes the test row's.
class ConstrainedSave
{
public:
    enum Constraint {
        FileSizeLimit,
        FileSizeLimitBelowPrevious,
        FileSizeLimitSignalAtDefault,
        FullFileSystem,
        LockedFolder,
        LockedFolderAndFileSizeLimit,
        LockedFolderAndFileSizeLimitBelowPrevious,
        LockedFolderOnFullFileSystem,
        StickyFolder
    };

    struct Row
    {
        const char* name;
        Constraint constraint;
        bool written;
        QString reason;
    };

    static bool inChild();
    // Test process: reruns the current test function and row in a child, waiting for its end.
    static void runChild();

    // The rows for a save that replaces a file with a larger one: where it does not fit (past a
    // file-size limit at the previous size and below it, on a full file system, in place below
    // the previous size), it is not written for the reason given; in place in a locked folder
    // and in a sticky folder, it is written.
    static QVector<Row> standardRows();
    // Adds them with the columns "constraint", "written" and "reason".
    static void addStandardRows();
    // For a save by a program that the child starts: the standard rows and the file-size limit
    // at the previous size with its signal at the default action.
    static void addProgramRows();

    // Child: on a full file system mounts the small file system over the folder.
    explicit ConstrainedSave(Constraint constraint);

    // Empty when the machine allows the constraint, else why not (the row is then skipped).
    const QString& unavailable() const { return whyUnavailable; }
    const QString& folder() const { return folderPath; }
    // Child, before constrain(): a copy of the program beside the folder, which the child still
    // runs after it dropped to "nobody", whom the folders of the build may keep out. Empty when
    // it could not be made.
    QString runnableCopy(const QString& program) const;
    // Applies the constraint. Past it at most `room` bytes more can be written: into each file
    // under a file-size limit (half of them below the previous size), on the full file system in
    // all (whole blocks of it only). With the standard rows, room is the previous file's size.
    bool constrain(qint64 room);

private:
    void mountSmallFileSystem();
    bool fillFileSystem(qint64 room);
    bool dropToUnprivilegedUser();
    bool openFolderToAll();
    static bool becomeNobody();
    static bool limitFileSize(qint64 bytes, bool signalIgnored = true);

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

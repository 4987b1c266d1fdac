#pragma once

#include "ncbstate.h"
#include "readoutcome.h"
#include "statefile.h"
#include "statejournal.h"
#include "wholefilewriter.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

class QThread;

// The simulator's state on the disk: the state file, written whole now and then, and the journal
// of the changes since. A save appends to the journal, so its cost does not grow with the site;
// once the journal outgrows the state file, and 256 KiB, it is renamed to the folding journal and merged into
// the state file on a thread of its own, while new changes go to a new journal. At the end the
// state file is written whole from memory: the NCBs' entries and what the store kept of the rest
// (the entries of NCBs not in the network, members it does not know). A start reads the state
// file, then the folding journal, then the journal.
class StateStore : public QObject
{
    Q_OBJECT
public:
    explicit StateStore(const QString& statePath, QObject* parent = nullptr);
    ~StateStore() override;

    const QString& path() const;
    // Refused or Unusable name the file in problemPath(). An unusable journal is moved aside by
    // load() itself, which tells in notices(): the state file and the other journal still count.
    ReadOutcome load(QString* error);
    const QString& problemPath() const;
    const QStringList& notices() const;
    // Moves the state file and its journals aside; asidePath names the state file's new name.
    bool moveAside(QString* asidePath) const;

    double timeScale() const;
    NcbState ncb(const QString& address) const;
    // Once the NCBs have their state, the store keeps only the rest; the whole saves need
    // keepOnlyOthersThan() first.
    void keepOnlyOthersThan(const QStringList& ncbAddresses);
    // Why nothing can be written where the state file belongs; empty when the folder
    // takes new files or the state file can be written over.
    QString folderProblem() const;
    // Whether a journal holds changes that the state file does not.
    bool hasJournal() const;

    // Merges what a killed simulator left in the folding journal, in the background.
    void foldLeftOver();
    // Keeps the entries (address -> NcbState JSON), replacing the earlier ones of their addresses.
    // Not opened: no journal can be made, as in a folder that takes no new file; save whole then.
    WholeFileWriter::Result save(const QJsonObject& entries);
    // Writes the state file whole: the entries of every NCB and the rest, then removes the journals.
    WholeFileWriter::Result saveWhole(const QJsonObject& ncbEntries);

signals:
    // A fold in the background failed; the journals it would have merged are still there, and no
    // other fold is tried before the whole save.
    void foldFailed(const QString& reason);

private:
    QString foldingPath() const;
    void startFold();
    void foldEnded();
    void waitForFold();
    static WholeFileWriter::Result fold(const QString& statePath, const QString& journalPath,
                                        const std::atomic<bool>& overruled);
    void removeJournals();

    // What load() read, until keepOnlyOthersThan() keeps the rest as text.
    StateFile stateFile;
    QByteArray otherMemberLines;
    QByteArray otherNcbLines;
    StateJournal journal;
    QString loadProblemPath;
    QStringList loadNotices;
    qint64 stateBytes = 0;
    // Of the state file on the disk, which the journal's records carry.
    qint64 generation = 0;
    std::unique_ptr<QThread> folder;
    WholeFileWriter::Result folded;
    // Set by the whole save: the fold ends before it writes what the whole save writes anyway.
    std::atomic<bool> foldOverruled{false};
    // A failed fold would fail again at every batch: the journal grows until the whole save.
    bool foldFailedBefore = false;
};

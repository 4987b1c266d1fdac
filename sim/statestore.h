#pragma once

#include "ncbstate.h"
#include "readoutcome.h"
#include "statefile.h"
#include "statejournal.h"
#include "wholefilewriter.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <memory>

class QThread;

// The simulator's state on the disk: the state file, written whole now and then, and the journal
// of the changes since. A save appends to the journal, so its cost does not grow with the site;
// once the journal outgrows the state file it is renamed to the folding journal and merged into
// the state file on a thread of its own, while new changes go to a new journal. At the end
// everything is merged, so that a simulator that ended leaves the state file alone. A start reads
// the state file, then the folding journal, then the journal.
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
    bool moveAside(QString* asidePath) const;

    double timeScale() const;
    NcbState ncb(const QString& address) const;
    // What load() read is of no more use once the NCBs have their state.
    void forgetLoaded();

    // Merges what a killed simulator left in the folding journal, in the background.
    void foldLeftOver();
    // Keeps the entries (address -> NcbState JSON), replacing the earlier ones of their addresses.
    WholeFileWriter::Result save(const QJsonObject& entries);
    // Writes the state file whole, with the entries, and removes the journals; nothing when there
    // is nothing to write.
    WholeFileWriter::Result saveWhole(const QJsonObject& entries);

signals:
    // A fold in the background failed; the journals it would have merged are still there.
    void foldFailed(const QString& reason);

private:
    QString foldingPath() const;
    void startFold();
    void foldEnded();
    void waitForFold();
    static WholeFileWriter::Result fold(const QString& statePath, const QStringList& journals,
                                        const QJsonObject& entries);

    StateFile stateFile;
    StateJournal journal;
    QString loadProblemPath;
    QStringList loadNotices;
    qint64 stateBytes = 0;
    std::unique_ptr<QThread> folder;
    WholeFileWriter::Result folded;
};

#pragma once

#include "readoutcome.h"
#include "wholefilewriter.h"

#include <QJsonObject>
#include <QString>

class StateFile;

// The changes to the state file since it was last written whole, beside it: one line of compact
// JSON per batch of changes, {"generation": n, "ncbs": {"<address>": entry}}, each entry replacing
// the one before it; records of a generation below the state file's are older than it and
// skipped. A batch is on the disk when append() returns. A kill within an append leaves at most a
// last line without its line feed: that batch was never acknowledged, and it is dropped.
class StateJournal
{
public:
    explicit StateJournal(const QString& path);

    const QString& path() const;
    // The bytes of whole records, which the next append follows.
    qint64 size() const;

    // Applies the records of the file at path to state; nothing there is no record. A whole line
    // that is no record makes the journal unusable.
    static ReadOutcome replay(const QString& path, StateFile& state, QString* error, qint64* recordBytes = nullptr);
    // Reads this journal's records into state and remembers where they end and state's generation.
    ReadOutcome load(StateFile& state, QString* error);
    // Not opened: the file cannot be made here. A failed append leaves the records before it.
    WholeFileWriter::Result append(const QJsonObject& entries);
    // The file is gone (moved, folded or written whole): the next append starts a new one, whose
    // records follow the state file of this generation.
    void restart(qint64 generation);

private:
    QString filePath;
    qint64 recordBytes = 0;
    qint64 stateGeneration = 0;
};

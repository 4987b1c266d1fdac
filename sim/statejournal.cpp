/*
 * Reads and extends the journal of NCB changes that follow the state file. replay parses each line
 * ended by a line feed, checks it with StateFile::typeProblem, and merges the entries of records
 * not older than the state's generation, applying them only after every line passed. load
 * remembers where the whole records end and which generation they belong to. append writes each
 * new record at that offset, after cutting off anything past it, and syncs before it returns.
 * restart resets both once the file is gone.
 */
#include "statejournal.h"

#include "regularfile.h"
#include "statefile.h"

#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Folded long before: the state file itself is refused beyond half of it.
constexpr qint64 largestBytes = 2 * StateFile::largestBytes;

// The outputs are set whenever the record has an "ncbs" object, even when the type check then
// fails; a record without a generation gives 0.
QString recordProblem(const QByteArray& line, QJsonObject* entries, qint64* generation)
{
    QJsonParseError parseError;
    const QJsonDocument record = QJsonDocument::fromJson(line, &parseError);
    if (!record.isObject() || !record.object().value(QLatin1String("ncbs")).isObject())
        return record.isNull() ? parseError.errorString() : QStringLiteral("a record without \"ncbs\"");
    *entries = record.object().value(QLatin1String("ncbs")).toObject();
    *generation = qint64(record.object().value(QLatin1String("generation")).toDouble());
    return StateFile::typeProblem(record.object());
}

} // namespace

StateJournal::StateJournal(const QString& path)
    : filePath(path)
{
}

const QString& StateJournal::path() const
{
    return filePath;
}

qint64 StateJournal::size() const
{
    return recordBytes;
}

ReadOutcome StateJournal::replay(const QString& path, StateFile& state, QString* error, qint64* recordBytes)
{
    // Zeroed first, so any outcome other than Read reports no whole records.
    if (recordBytes)
        *recordBytes = 0;
    if (RegularFile::isAbsent(path))
        return ReadOutcome::Read;
    QByteArray bytes;
    const RegularFile::Problem fileProblem = RegularFile::read(path, largestBytes, bytes);
    if (fileProblem != RegularFile::Problem::None) {
        *error = RegularFile::reason(fileProblem);
        return ReadOutcome::Refused;
    }
    // Applied only once every record proved whole.
    QJsonObject merged;
    int start = 0;
    // Only lines ended by '\n' are read, and start stops just past the last one: for "A\nB", A is
    // read and B is left unparsed.
    for (int end = bytes.indexOf('\n'); end >= 0; start = end + 1, end = bytes.indexOf('\n', start)) {
        QJsonObject entries;
        qint64 generation = 0;
        const QString problem = recordProblem(bytes.mid(start, end - start), &entries, &generation);
        if (!problem.isEmpty()) {
            *error = QStringLiteral("record at byte %1: %2").arg(start).arg(problem);
            return ReadOutcome::Unusable;
        }
        // Left by a kill between a whole save and the removal of the journals: the file is newer.
        if (generation < state.generation())
            continue;
        // A later record's entry for an address replaces the earlier one.
        for (auto it = entries.begin(); it != entries.end(); ++it)
            merged.insert(it.key(), it.value());
    }
    state.setEntries(merged);
    if (recordBytes)
        *recordBytes = start;
    return ReadOutcome::Read;
}

ReadOutcome StateJournal::load(StateFile& state, QString* error)
{
    stateGeneration = state.generation();
    return replay(filePath, state, error, &recordBytes);
}

WholeFileWriter::Result StateJournal::append(const QJsonObject& entries)
{
    QJsonObject members{{"ncbs", entries}};
    // Generation 0 is left out, and such a record reads back as 0.
    if (stateGeneration > 0)
        members.insert(QStringLiteral("generation"), double(stateGeneration));
    const QByteArray record = QJsonDocument(members).toJson(QJsonDocument::Compact) + '\n';
    const QByteArray name = QFile::encodeName(filePath);
    // O_CREAT makes the file on the first append; without O_TRUNC, the records already there stay.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return {false, false, WholeFileWriter::reasonFor(errno)};
    // What a killed or failed append left past the records goes first.
    // Opened without O_APPEND, which would make pwrite ignore its offset.
    const bool written = ::ftruncate(fd, off_t(recordBytes)) == 0
                         && WholeFileWriter::writeAll(fd, record.constData(), record.size(), recordBytes)
                         && ::fdatasync(fd) == 0;
    // Saved before the cleanup calls below can change errno.
    const int error = errno;
    // On failure the file is cut back to its whole records, and a file left with none is removed.
    if (!written && ::ftruncate(fd, off_t(recordBytes)) == 0 && recordBytes == 0)
        ::unlink(name.constData());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        return {false, true, WholeFileWriter::reasonFor(written ? errno : error)};
    // The offset moves only after the write, the sync and the close have all succeeded.
    recordBytes += record.size();
    return {true, true, {}};
}

void StateJournal::restart(qint64 generation)
{
    recordBytes = 0;
    stateGeneration = generation;
}

#include "statestore.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Below this a journal is not worth a fold before the end, however small the state file.
constexpr qint64 smallestFoldBytes = 256 * 1024;

} // namespace

StateStore::StateStore(const QString& statePath, QObject* parent)
    : QObject(parent)
    , stateFile(statePath)
    , journal(statePath + QStringLiteral(".journal"))
{
}

StateStore::~StateStore()
{
    if (folder)
        folder->wait();
}

const QString& StateStore::path() const
{
    return stateFile.path();
}

QString StateStore::foldingPath() const
{
    return journal.path() + QStringLiteral("-folding");
}

ReadOutcome StateStore::load(QString* error)
{
    loadProblemPath = stateFile.path();
    const ReadOutcome outcome = stateFile.load(error);
    if (outcome != ReadOutcome::Read)
        return outcome;
    stateBytes = QFileInfo(stateFile.path()).size();
    generation = stateFile.generation();
    const QString journalPaths[] = {foldingPath(), journal.path()};
    for (const QString& journalPath : journalPaths) {
        loadProblemPath = journalPath;
        QString problem;
        const ReadOutcome replayed = journalPath == journal.path() ? journal.load(stateFile, &problem)
                                                                   : StateJournal::replay(journalPath, stateFile, &problem);
        if (replayed == ReadOutcome::Read)
            continue;
        QString asidePath;
        if (replayed == ReadOutcome::Unusable && StateFile::moveAside(journalPath, &asidePath)) {
            loadNotices << QStringLiteral("State journal %1 unreadable (%2), kept as %3; its changes are not used")
                               .arg(journalPath, problem, asidePath);
            continue;
        }
        // Without the journal's changes a save would undo them.
        stateFile = StateFile(stateFile.path());
        *error = replayed == ReadOutcome::Unusable ? problem + QStringLiteral(", and it cannot be moved aside") : problem;
        return ReadOutcome::Refused;
    }
    loadProblemPath = stateFile.path();
    return ReadOutcome::Read;
}

const QString& StateStore::problemPath() const
{
    return loadProblemPath;
}

const QStringList& StateStore::notices() const
{
    return loadNotices;
}

// The journals go with it: replayed over a fresh state, they would bring back part of the old one.
bool StateStore::moveAside(QString* asidePath) const
{
    for (const QString& journalPath : {foldingPath(), journal.path()}) {
        QString journalAside;
        if (QFileInfo::exists(journalPath) && !StateFile::moveAside(journalPath, &journalAside))
            return false;
    }
    return stateFile.moveAside(asidePath);
}

double StateStore::timeScale() const
{
    return stateFile.timeScale();
}

NcbState StateStore::ncb(const QString& address) const
{
    return stateFile.ncb(address);
}

// As text, what is kept takes no more memory than in the file.
void StateStore::keepOnlyOthersThan(const QStringList& ncbAddresses)
{
    stateFile.removeNcbs(ncbAddresses);
    otherMemberLines = stateFile.memberLines();
    otherNcbLines = stateFile.ncbLines();
    stateFile = StateFile(stateFile.path());
#ifdef __GLIBC__
    // The parsed file's many small blocks would stay with the process.
    malloc_trim(0);
#endif
}

QString StateStore::folderProblem() const
{
    const QByteArray folderName = QFile::encodeName(QFileInfo(stateFile.path()).path());
    struct stat status = {};
    if (::stat(folderName.constData(), &status) != 0)
        return WholeFileWriter::reasonFor(errno);
    if (!S_ISDIR(status.st_mode))
        return WholeFileWriter::reasonFor(ENOTDIR);
    if (::access(folderName.constData(), W_OK) == 0)
        return {};
    const int folderError = errno;
    // A folder that takes no new file still lets the state file be written over in place.
    if (::access(QFile::encodeName(stateFile.path()).constData(), W_OK) == 0)
        return {};
    return WholeFileWriter::reasonFor(folderError);
}

bool StateStore::hasJournal() const
{
    return folder || QFileInfo::exists(journal.path()) || QFileInfo::exists(foldingPath());
}

void StateStore::foldLeftOver()
{
    if (!folder && QFileInfo::exists(foldingPath()))
        startFold();
}

WholeFileWriter::Result StateStore::save(const QJsonObject& entries)
{
    const WholeFileWriter::Result appended = journal.append(entries);
    if (appended.written && !folder && !foldFailedBefore && journal.size() > qMax(smallestFoldBytes, stateBytes))
        startFold();
    return appended;
}

WholeFileWriter::Result StateStore::saveWhole(const QJsonObject& ncbEntries)
{
    // What a fold would write is in memory too: the end waits only for the step it is in.
    foldOverruled = true;
    waitForFold();
    const QByteArray ncbLines = StateFile::joined(otherNcbLines, StateFile::lines(ncbEntries));
    // A kill before the journals go leaves records of the generation before: they are skipped.
    const WholeFileWriter::Result saved =
        WholeFileWriter::write(stateFile.path(), StateFile::text(generation + 1, otherMemberLines, ncbLines));
    if (!saved.written)
        return saved;
    ++generation;
    removeJournals();
    stateBytes = QFileInfo(stateFile.path()).size();
    foldFailedBefore = false;
    return {true, true, {}};
}

void StateStore::removeJournals()
{
    QFile::remove(foldingPath());
    QFile::remove(journal.path());
    journal.restart(generation);
}

// A fold that failed before left its journal, which is merged first.
void StateStore::startFold()
{
    if (!QFileInfo::exists(foldingPath())) {
        if (!QFile::rename(journal.path(), foldingPath()))
            return;
        journal.restart(generation);
    }
    const QString statePath = stateFile.path();
    const QString journalPath = foldingPath();
    foldOverruled = false;
    folder.reset(QThread::create(
        [this, statePath, journalPath] { folded = fold(statePath, journalPath, foldOverruled); }));
    connect(folder.get(), &QThread::finished, this, &StateStore::foldEnded);
    folder->start();
}

void StateStore::foldEnded()
{
    // Also queued after waitForFold() took the result.
    if (!folder)
        return;
    folder->wait();
    folder.reset();
    if (!folded.written && !foldOverruled) {
        foldFailedBefore = true;
        emit foldFailed(folded.reason);
        return;
    }
    stateBytes = QFileInfo(stateFile.path()).size();
}

void StateStore::waitForFold()
{
    if (folder)
        foldEnded();
}

// Only files: the thread touches nothing of the simulator's.
WholeFileWriter::Result StateStore::fold(const QString& statePath, const QString& journalPath,
                                         const std::atomic<bool>& overruled)
{
    StateFile state(statePath);
    QString problem;
    if (state.load(&problem) != ReadOutcome::Read || overruled
        || StateJournal::replay(journalPath, state, &problem) != ReadOutcome::Read || overruled)
        return {false, false, problem};
    if (!state.save(&problem))
        return {false, true, problem};
    QFile::remove(journalPath);
    return {true, true, {}};
}

// The simulator's store: the state file and the journals beside it, as a save, a fold and a load
// leave them.
#include "filecontent.h"
#include "statestore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A default NcbState's full JSON with only maxBr changed, the form of entry that save and
// saveWhole are given.
QJsonObject maxBrEntry(int maxBr)
{
    NcbState state;
    state.maxBr = maxBr;
    return state.toJson();
}

// One journal record: a compact JSON object with a single NCB holding only maxBr, ended by a
// newline, so that the tests can count records by their newlines.
QByteArray journalRecord(const QString& address, int maxBr)
{
    const QJsonObject record{{"ncbs", QJsonObject{{address, QJsonObject{{"maxBr", maxBr}}}}}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

class TestStateStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void appendFollowsTheLastWholeRecord();
    void largeJournalIsFoldedMeanwhile();
    void wholeSaveKeepsWhatIsNotTheNcbs();
    void journalLeftBehindAWholeSaveIsSkipped();

private:
    QString journalPath() const { return path + ".journal"; }
    QString foldingPath() const { return path + ".journal-folding"; }
    int storedMaxBr(const QString& address);

    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

void TestStateStore::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath(QStringLiteral("veltomoc-state.json"));
}

// Loads through a new store, so the answer is what the state file and journals on disk hold
// together; -1 marks a load that was not Read and can never be a maxBr.
int TestStateStore::storedMaxBr(const QString& address)
{
    StateStore store(path);
    QString error;
    if (store.load(&error) != ReadOutcome::Read)
        return -1;
    return store.ncb(address).maxBr;
}

void TestStateStore::appendFollowsTheLastWholeRecord()
{
    const QByteArray whole = journalRecord("1.1", 40);
    // The 1.2 record is cut after 12 bytes, before its newline, as a write ended midway would
    // leave it.
    const QByteArray torn = journalRecord("1.2", 50).left(12);
    writeFile(journalPath(), whole + torn);
    StateStore store(path);
    QString error;
    // Load keeps the whole record (1.1 at 40) and passes over the torn one without refusing the
    // store, so 1.2 reads as the default 100.
    QVERIFY2(store.load(&error) == ReadOutcome::Read, qPrintable(error));
    QCOMPARE(store.ncb("1.1").maxBr, 40);
    QCOMPARE(store.ncb("1.2").maxBr, 100);

    const WholeFileWriter::Result saved = store.save({{"1.3", maxBrEntry(60)}});
    QVERIFY2(saved.written, qPrintable(saved.reason));
    const QByteArray journal = fileBytes(journalPath());
    QVERIFY(journal.startsWith(whole));
    // Two newlines: the 1.1 record and the new one. Had the torn bytes stayed in front of the new
    // record, that line would not parse, and 1.3 would not read as 60 below.
    QCOMPARE(journal.count('\n'), 2);
    QCOMPARE(storedMaxBr("1.3"), 60);
    // The save only added to the journal; no state file was written.
    QVERIFY(!QFile::exists(path));
}

// Once the journal outgrows the state file, a thread of its own folds it in; the saves meanwhile
// go to a new journal, and nothing of either is lost.
void TestStateStore::largeJournalIsFoldedMeanwhile()
{
    StateStore store(path);
    QString error;
    QVERIFY(store.load(&error) == ReadOutcome::Read);
    int saves = 0;
    // Each round saves 20 new addresses "<round>.<n>" with maxBr 20+n, until a fold has begun,
    // seen as the folding journal or the state file appearing.
    while (!QFile::exists(foldingPath()) && !QFile::exists(path)) {
        QJsonObject entries;
        for (int n = 1; n <= 20; ++n)
            entries.insert(QString("%1.%2").arg(saves + 1).arg(n), maxBrEntry(20 + n));
        QVERIFY(store.save(entries).written);
        // A bound on the rounds, so that a fold that never begins fails the test instead of
        // looping.
        QVERIFY(++saves < 1000);
    }
    // Made while the fold may still be running; this record has to land in the new journal.
    QVERIFY(store.save({{"1.1", maxBrEntry(99)}}).written);
    // QTRY_VERIFY polls until the fold has ended: the folding journal gone and the state file in
    // place.
    QTRY_VERIFY(!QFile::exists(foldingPath()) && QFile::exists(path));
    QCOMPARE(fileBytes(journalPath()).count('\n'), 1);
    // 1.1 also got 21 in the first round, now in the state file; the newer journal record must win
    // on load.
    QCOMPARE(storedMaxBr("1.1"), 99);
    // The last round's 20th address was saved with 20 + 20 = 40.
    QCOMPARE(storedMaxBr(QString("%1.20").arg(saves)), 40);
    // Every address of every round, 20 per round, reached the state file: nothing was lost to the
    // fold.
    QCOMPARE(QJsonDocument::fromJson(fileBytes(path))["ncbs"].toObject().size(), saves * 20);
}

// The NCBs' entries come from memory; the store kept the rest of what it read.
void TestStateStore::wholeSaveKeepsWhatIsNotTheNcbs()
{
    // The state file has a top-level key unknown here and NCB 9.9; a folding journal, as a fold
    // cut short leaves it, holds 1.1 and 8.8; the journal holds 1.2.
    writeFile(path, R"({"timeScale": 30, "future": [1], "ncbs": {"1.1": {"maxBr": 30}, "9.9": {"future": 1}}})");
    writeFile(foldingPath(), journalRecord("1.1", 40) + journalRecord("8.8", 40));
    writeFile(journalPath(), journalRecord("1.2", 50));
    StateStore store(path);
    QString error;
    QVERIFY(store.load(&error) == ReadOutcome::Read);
    // The folding journal's record is applied over the state file: 40, not the file's 30.
    QCOMPARE(store.ncb("1.1").maxBr, 40);
    QCOMPARE(store.ncb("1.2").maxBr, 50);
    // Of what was read, only the entries other than 1.1 and 1.2 are kept, since saveWhole is given
    // those two from memory; the journals stay until then.
    store.keepOnlyOthersThan({"1.1", "1.2"});
    QVERIFY(store.hasJournal());

    // A whole save writes the full file and removes both journals, keeping the unknown key, the
    // time scale, 8.8 from the folding journal and 9.9 as it was.
    const WholeFileWriter::Result saved = store.saveWhole({{"1.1", maxBrEntry(41)}, {"1.2", maxBrEntry(51)}});
    QVERIFY2(saved.written, qPrintable(saved.reason));
    QVERIFY(!store.hasJournal());
    const QJsonObject stored = QJsonDocument::fromJson(fileBytes(path)).object();
    QCOMPARE(stored["timeScale"], QJsonValue(30));
    QCOMPARE(stored["future"], QJsonValue(QJsonArray{1}));
    // QJsonObject keeps its keys sorted, so this list is the exact set of NCBs written.
    QCOMPARE(stored["ncbs"].toObject().keys(), (QStringList{"1.1", "1.2", "8.8", "9.9"}));
    QCOMPARE(stored["ncbs"]["1.1"]["maxBr"], QJsonValue(41));
    QCOMPARE(stored["ncbs"]["1.2"]["maxBr"], QJsonValue(51));
    // 8.8 is written as the bare object its journal record held, not filled out to a full
    // NcbState.
    QCOMPARE(stored["ncbs"]["8.8"], QJsonValue(QJsonObject{{"maxBr", 40}}));
    QCOMPARE(stored["ncbs"]["9.9"], QJsonValue(QJsonObject{{"future", 1}}));
}

// A kill between the whole save and the removal of the journals leaves records older than the
// state file: replayed, they would take its newer entries back.
void TestStateStore::journalLeftBehindAWholeSaveIsSkipped()
{
    {
        // This store ends with its scope. Its save puts 1.1 at 40 in the journal; the journal's
        // bytes are copied before saveWhole writes 41 and removes it, then written back as a kill
        // before that removal would leave them.
        StateStore store(path);
        QString error;
        QVERIFY(store.load(&error) == ReadOutcome::Read);
        QVERIFY(store.save({{"1.1", maxBrEntry(40)}}).written);
        const QByteArray journal = fileBytes(journalPath());
        store.keepOnlyOthersThan({"1.1"});
        QVERIFY(store.saveWhole({{"1.1", maxBrEntry(41)}}).written);
        writeFile(journalPath(), journal);
    }
    // The stale record must be skipped on load: 41, not 40.
    QCOMPARE(storedMaxBr("1.1"), 41);
    StateStore store(path);
    QString error;
    QVERIFY(store.load(&error) == ReadOutcome::Read);
    // A save after such a load must not bring the stale record back either, and keeps the new 1.2.
    QVERIFY(store.save({{"1.2", maxBrEntry(50)}}).written);
    QCOMPARE(storedMaxBr("1.1"), 41);
    QCOMPARE(storedMaxBr("1.2"), 50);
}

QTEST_GUILESS_MAIN(TestStateStore)
#include "tst_statestore.moc"

// The simulator's state file: what it refuses, what it reads as defaults, and that it keeps
// what it does not own.
#include "filecontent.h"
#include "ncbvalues.h"
#include "statefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Wraps one NCB entry under address 1.1 as the document's "ncbs" object, so that a data row can
// spoil a single field of an otherwise well-formed file.
QByteArray withNcb(const QJsonObject& ncb)
{
    return QJsonDocument(QJsonObject{{"ncbs", QJsonObject{{"1.1", ncb}}}}).toJson();
}

} // namespace

class TestStateFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void missingFileIsAnEmptyState();
    void unusableFileIsRefused_data();
    void unusableFileIsRefused();
    void outOfRangeValuesReadAsDefaults_data();
    void outOfRangeValuesReadAsDefaults();
    void switchPointsAreBounded();
    void saveKeepsEntriesOfOtherNcbs();
    void moveAsideTakesTheNextFreeName();

private:
    void write(const QByteArray& bytes);

    // Held by pointer so that init can put a new, empty folder in place before every test and
    // every data row; the QTemporaryDir it replaces removes its folder when destroyed.
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

void TestStateFile::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Only the path is chosen here and no file is created, which is what missingFileIsAnEmptyState
    // relies on.
    path = dir->filePath(QStringLiteral("veltomoc-state.json"));
}

void TestStateFile::write(const QByteArray& bytes)
{
    writeFile(path, bytes);
}

// A missing file is not a fault: load reports Read, the time scale is 1.0 and any NCB, here 1.1,
// reads as a default NcbState, compared through their JSON.
void TestStateFile::missingFileIsAnEmptyState()
{
    StateFile state(path);
    QString error;
    QVERIFY(state.load(&error) == ReadOutcome::Read);
    QCOMPARE(state.timeScale(), 1.0);
    QCOMPARE(state.ncb(QStringLiteral("1.1")).toJson(), NcbState().toJson());
}

// Each row gives the file's bytes and the exact message load must give; an empty reason only
// requires that there be some message, since the JSON parser's own wording is not fixed here.
void TestStateFile::unusableFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    QTest::newRow("not JSON") << QByteArray("{\"ncbs\": ") << QString();
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "not a JSON object";
    QTest::newRow("timeScale as text") << QByteArray(R"({"timeScale": "10"})") << "\"timeScale\" is not a number";
    QTest::newRow("ncbs as a list") << QByteArray(R"({"ncbs": []})") << "\"ncbs\" is not an object";
    QTest::newRow("entry not an object") << QByteArray(R"({"ncbs": {"1.1": 5}})")
                                         << "the entry of NCB 1.1 is not an object";
    // From here on, one field of NCB 1.1 has the wrong JSON type, and the message names both the
    // field and the NCB's address.
    QTest::newRow("answers as a number") << withNcb({{"answers", 0}}) << "\"answers\" of NCB 1.1 is not a boolean";
    QTest::newRow("fail as a list") << withNcb({{"fail", QJsonArray()}}) << "\"fail\" of NCB 1.1 is not an object";
    QTest::newRow("maxBr as text") << withNcb({{"maxBr", "40"}}) << "\"maxBr\" of NCB 1.1 is not a number";
    QTest::newRow("cs as a number") << withNcb({{"cs", 1}}) << "\"cs\" of NCB 1.1 is not a string";
    QTest::newRow("scenery as an object") << withNcb({{"scenery", QJsonObject()}})
                                          << "\"scenery\" of NCB 1.1 is not an array";
    QTest::newRow("group not an object") << withNcb({{"groups", QJsonArray{1}}})
                                         << "a group of NCB 1.1 is not an object";
}

void TestStateFile::unusableFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    write(bytes);
    StateFile state(path);
    QString error;
    QVERIFY(state.load(&error) == ReadOutcome::Unusable);
    // An Unusable outcome must always come with a reason for the user.
    QVERIFY(!error.isEmpty());
    if (!reason.isEmpty())
        QCOMPARE(error, reason);
}

// Unlike a wrong type, a value of the right type but outside its range does not make the file
// Unusable: that value alone reads as its default, 1.0 for the time scale and 100 for maxBr.
void TestStateFile::outOfRangeValuesReadAsDefaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("timeScale");
    QTest::addColumn<int>("maxBr");

    QTest::newRow("in range") << QByteArray(R"({"timeScale": 50, "ncbs": {"1.1": {"maxBr": 40}}})") << 50.0 << 40;
    // The upper bound is inclusive: 1e6 is kept, while 1000001 falls back to 1.0. This row has no
    // "ncbs", so it also shows an absent NCB reading with maxBr 100.
    QTest::newRow("largest time scale") << QByteArray(R"({"timeScale": 1e6})") << 1e6 << 100;
    QTest::newRow("time scale above 1e6") << QByteArray(R"({"timeScale": 1000001})") << 1.0 << 100;
    // Zero and below fall back, so an accepted time scale must be above 0.
    QTest::newRow("time scale 0") << QByteArray(R"({"timeScale": 0})") << 1.0 << 100;
    QTest::newRow("negative time scale") << QByteArray(R"({"timeScale": -5})") << 1.0 << 100;
    // 19 is just below the least maxBr, 20; 40.5 is refused because maxBr must be whole.
    QTest::newRow("maxBr below 20") << QByteArray(R"({"ncbs": {"1.1": {"maxBr": 19}}})") << 1.0 << 100;
    QTest::newRow("maxBr not whole") << QByteArray(R"({"ncbs": {"1.1": {"maxBr": 40.5}}})") << 1.0 << 100;
}

void TestStateFile::outOfRangeValuesReadAsDefaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(double, timeScale);
    QFETCH(int, maxBr);

    write(bytes);
    StateFile state(path);
    QString error;
    QVERIFY2(state.load(&error) == ReadOutcome::Read, qPrintable(error));
    QCOMPARE(state.timeScale(), timeScale);
    QCOMPARE(state.ncb(QStringLiteral("1.1")).maxBr, maxBr);
}

// A scenery of 4096 records from idleRecords is read as a schedule of 4096 entries; one record
// more empties the whole schedule instead of cutting it short, and the file still loads as Read.
void TestStateFile::switchPointsAreBounded()
{
    const QJsonObject ncbs{{"1.1", QJsonObject{{"scenery", idleRecords(4096)}}},
                           {"1.2", QJsonObject{{"scenery", idleRecords(4097)}}}};
    write(QJsonDocument(QJsonObject{{"ncbs", ncbs}}).toJson());
    StateFile state(path);
    QString error;
    QVERIFY2(state.load(&error) == ReadOutcome::Read, qPrintable(error));
    QCOMPARE(state.ncb(QStringLiteral("1.1")).schedule.toJson().size(), 4096);
    QCOMPARE(state.ncb(QStringLiteral("1.2")).schedule.toJson().size(), 0);
}

// NCB 9.9 has keys this loader does not know and is left out of setNcbs, yet save must write it
// back as it was, keep the time scale 30 and take 60 as the new maxBr of 1.1.
void TestStateFile::saveKeepsEntriesOfOtherNcbs()
{
    write(R"({"timeScale": 30, "ncbs": {"9.9": {"release": "kept", "future": 1}, "1.1": {"maxBr": 40}}})");
    StateFile state(path);
    QString error;
    QVERIFY(state.load(&error) == ReadOutcome::Read);
    NcbState changed;
    changed.maxBr = 60;
    state.setNcbs({{QStringLiteral("1.1"), changed}});
    QVERIFY2(state.save(&error), qPrintable(error));

    StateFile reread(path);
    QVERIFY(reread.load(&error) == ReadOutcome::Read);
    QCOMPARE(reread.timeScale(), 30.0);
    QCOMPARE(reread.ncb(QStringLiteral("1.1")).maxBr, 60);
    // The raw file is read so that 9.9's object, with its unknown keys, is compared exactly.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject ncbs = QJsonDocument::fromJson(file.readAll()).object().value("ncbs").toObject();
    QCOMPARE(ncbs.value("9.9").toObject(), (QJsonObject{{"release", "kept"}, {"future", 1}}));
}

// Each moveAside renames the file at path to path plus ".unreadable-N" with the lowest N not yet
// taken: the first goes to -1, and the second, written after it, goes to -2 because -1 exists.
void TestStateFile::moveAsideTakesTheNextFreeName()
{
    StateFile state(path);
    QString aside;
    // The file is written after the StateFile is made, so moveAside acts on whatever is at path
    // when it is called.
    write("first");
    QVERIFY(state.moveAside(&aside));
    QCOMPARE(aside, path + ".unreadable-1");
    write("second");
    QVERIFY(state.moveAside(&aside));
    QCOMPARE(aside, path + ".unreadable-2");
    QVERIFY(!QFile::exists(path));
    QFile first(path + ".unreadable-1");
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), QByteArray("first"));
}

QTEST_GUILESS_MAIN(TestStateFile)
#include "tst_statefile.moc"

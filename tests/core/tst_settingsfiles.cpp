// The settings sections as files: the keys each one reads, what a broken file does, the saves
// and what a failing save leaves.
#include "settingsfilestest.h"

// Qt Test calls initTestCase once, then calls init and cleanup around each test function and data
// row, so each one runs between setUp and tearDown of SettingsFilesTest.
class TestSettingsFiles : public SettingsFilesTest
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void genKeys_data();
    void genKeys();
    void guiKeys_data();
    void guiKeys();
    void parseFailures_data();
    void parseFailures();
    void sectionThatIsNoRegularFileIsRefusedAtOnce_data();
    void sectionThatIsNoRegularFileIsRefusedAtOnce();
    void loadAllStopsAtFirstFailingSection();
    void records_data();
    void records();
    void recordsAddToExistingOnes();
    void saveNcb_data();
    void saveNcb();
    void saveAllWritesMarkerLast();
    void failedWriteKeepsPreviousFile();
    void saveAllStopsAtFailingSection();
    void saveThatDoesNotFitKeepsEveryFile_data();
    void saveThatDoesNotFitKeepsEveryFile();
    void saveWithoutDirectoryFails();
    void incompleteNcbReadBlocksNcbSave_data();
    void incompleteNcbReadBlocksNcbSave();
    void wrongTypesInNcbSectionAreTold_data();
    void wrongTypesInNcbSectionAreTold();
    void failedLoadRefusesUnreadSections_data();
    void failedLoadRefusesUnreadSections();
    void roundTrip();
};

void TestSettingsFiles::genKeys_data()
{
    // Each row writes gen.cnf into the fixture folder and gives the three keys the gen section is
    // expected to read from it.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("language");

    QTest::newRow("all keys") << QByteArray(R"({"driver": "./VeltoNCB.exe", "picture": "p.png", "language": "de"})")
                              << "./VeltoNCB.exe" << "p.png" << "de";
    // An absent key is read as empty rather than kept: the test presets picture and language to
    // "old" and expects them cleared.
    QTest::newRow("empty object empties every key") << QByteArray("{}") << "" << "" << "";
    QTest::newRow("wrong types read as empty")
        << QByteArray(R"({"driver": 5, "picture": true, "language": ["de"]})") << "" << "" << "";
    // A top-level array parses but holds no keys, so every key reads as empty and the load does
    // not fail, unlike the rows in parseFailures_data.
    QTest::newRow("top-level array") << QByteArray(R"(["driver", "x"])") << "" << "" << "";
    // Only the bytes before the NUL are parsed, so "a" is read and the text after it causes no
    // parse failure.
    QTest::newRow("text after a NUL byte is ignored")
        << QByteArray("{\"driver\": \"a\"}\0 not json", 26) << "a" << "" << "";
    // The file holds the name as UTF-8 bytes, and picture must come back decoded.
    QTest::newRow("UTF-8 path") << QByteArray("{\"picture\": \"Stra\xc3\x9f" "e.png\"}") << "" << "Straße.png" << "";
}

void TestSettingsFiles::genKeys()
{
    QFETCH(QByteArray, content);
    writeFile(fixturePath(QStringLiteral("gen.cnf")), content);
    Settings settings;
    settings.picture = "old";
    settings.language = "old";
    // load_direct reads one section from the given folder and also sets settings.dir to that
    // folder, as the last QCOMPARE checks.
    settings.load_direct(fixtureDir.toStdString(), settings_t::gen);
    QTEST(QString::fromStdString(settings.driver), "driver");
    QTEST(QString::fromStdString(settings.picture), "picture");
    QTEST(QString::fromStdString(settings.language), "language");
    QCOMPARE(QString::fromStdString(settings.dir), fixtureDir);
}

void TestSettingsFiles::guiKeys_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("labelFont");
    QTest::addColumn<QString>("headFont");
    QTest::addColumn<QString>("labelColor");
    QTest::addColumn<QString>("winGeometry");
    QTest::addColumn<bool>("monitorOpen");

    const QString preset = QStringLiteral("Preset");
    // Missing keys split two ways: both fonts keep their preset, while labelColor, winGeometry and
    // monitorOpen fall back to invalid, empty and false.
    QTest::newRow("empty object") << QByteArray("{}") << preset << preset << "invalid" << "" << false;
    QTest::newRow("all set")
        << QByteArray(R"({"labelfont": "Serif,20,-1,5,75,0,0,0,0,0", "headfont": "Mono,9,-1,5,50,0,0,0,0,0",
                          "labelcolor": "#00ff00", "winGeometry": "AAEC", "monitorOpen": true})")
        << "Serif" << "Mono" << "#00ff00" << "AAEC" << true;
    // A font string with far more fields than the well-formed ones above, or an empty one, is not
    // applied, and the preset font stays.
    QTest::newRow("malformed font kept")
        << QByteArray(R"({"labelfont": "a,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", "headfont": ""})") << preset << preset
                                         << "invalid" << "" << false;
    QTest::newRow("font of wrong type kept") << QByteArray(R"({"labelfont": 12})") << preset << preset << "invalid"
                                             << "" << false;
    // Colour names are accepted as well as #rrggbb.
    QTest::newRow("colour name") << QByteArray(R"({"labelcolor": "red"})") << preset << preset << "#ff0000" << ""
                                 << false;
    // Unlike the fonts, a colour that cannot be read does not keep the preset red but becomes
    // invalid, as it does when the key is absent.
    QTest::newRow("no colour name") << QByteArray(R"({"labelcolor": "no such colour"})") << preset << preset
                                    << "invalid" << "" << false;
    QTest::newRow("colour of wrong type") << QByteArray(R"({"labelcolor": 255})") << preset << preset << "invalid"
                                          << "" << false;
    // monitorOpen given as the text "true" is not a boolean and reads as false.
    QTest::newRow("wrong types reset") << QByteArray(R"({"winGeometry": 5, "monitorOpen": "true"})") << preset
                                       << preset << "invalid" << "" << false;
}

void TestSettingsFiles::guiKeys()
{
    QFETCH(QByteArray, content);
    writeFile(fixturePath(QStringLiteral("gui.cnf")), content);
    Settings settings;
    const QFont preset(QStringLiteral("Preset"), 7);
    settings.labelFont = preset;
    settings.headFont = preset;
    settings.labelColor = Qt::red;
    settings.winGeometry = "old";
    settings.splitterState = "old";
    settings.monitorOpen = true;
    settings.load_direct(fixtureDir.toStdString(), settings_t::gui);
    QTEST(settings.labelFont.family(), "labelFont");
    QTEST(settings.headFont.family(), "headFont");
    QTEST(settings.labelColor.isValid() ? settings.labelColor.name() : QStringLiteral("invalid"), "labelColor");
    QTEST(QString::fromStdString(settings.winGeometry), "winGeometry");
    QTEST(settings.monitorOpen, "monitorOpen");
    // splitterState was preset to "old" and appears in no row's file, yet it comes back empty:
    // reading gui resets it.
    QCOMPARE(settings.splitterState, std::string());
    QCOMPARE(settings.monitorFont, QFont());
}

void TestSettingsFiles::parseFailures_data()
{
    // Each row holds content the parser rejects; the message then names the path with no reason,
    // and the section keeps its old values.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("truncated JSON") << QByteArray(R"({"driver": "a")");
    QTest::newRow("white space only") << QByteArray("  \n");
    // A NUL before the object leaves nothing to parse, unlike the NUL after the object in
    // genKeys_data.
    QTest::newRow("NUL first") << QByteArray("\0{}", 3);
    // Text after the closing brace makes the whole file fail rather than being ignored.
    QTest::newRow("garbage after the object") << QByteArray("{} x");
}

void TestSettingsFiles::parseFailures()
{
    QFETCH(QByteArray, content);
    const QString path = fixturePath(QStringLiteral("gen.cnf"));
    writeFile(path, content);

    Settings settings;
    settings.driver = "kept";
    QCOMPARE(failureOf([&] { settings.load_direct(fixtureDir.toStdString(), settings_t::gen); }),
             QStringLiteral("Unable to parse configuration file \"%1\"").arg(path));
    // A failed parse changes no key, but settings.dir still points at the folder that was tried.
    QCOMPARE(settings.driver, std::string("kept"));
    QCOMPARE(QString::fromStdString(settings.dir), fixtureDir);
}

void TestSettingsFiles::sectionThatIsNoRegularFileIsRefusedAtOnce_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<SpecialPaths::Kind>("kind");
    QTest::addColumn<QString>("reason");
    // Each section gets content that would load as a regular file, and each file is then put in
    // place as every kind SpecialPaths::cases lists, one row per pair.
    const QList<std::tuple<settings_t, const char*, QByteArray>> sections{
        {settings_t::gen, "gen.cnf", R"({"driver": "./VeltoNCB.exe"})"},
        {settings_t::gui, "gui.cnf", R"({"winGeometry": "AAEC"})"},
        {settings_t::ncb, "ncb.cnf", ncbFile(R"({"ip": [1, 1]})").toUtf8()}};
    for (const auto& [section, file, content] : sections) {
        for (const SpecialPaths::Case& path : SpecialPaths::cases())
            QTest::addRow("%s, %s", file, path.name)
                << int(section) << QString::fromLatin1(file) << content << path.kind << path.reason;
    }
}

void TestSettingsFiles::sectionThatIsNoRegularFileIsRefusedAtOnce()
{
    QFETCH(int, section);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(SpecialPaths::Kind, kind);
    QFETCH(QString, reason);
    const settings_t which = settings_t(section);
    const QString path = fixturePath(file);
    // make puts the content at path as the row's kind; the watchdog is checked after the load and
    // after the save to catch a read or write that waited on the FIFO.
    QVERIFY(SpecialPaths::make(path, kind, content));
    const SpecialPaths::FifoWatchdog watchdog(path);

    Settings settings;
    QString failure;
    {
        // The optional holds the dropped access rights only for this block, so it is destroyed
        // before the checks below run.
        std::optional<SpecialPaths::UnprivilegedFileAccess> unprivileged;
        // If the rights cannot be dropped, the unreadable file could be read after all, so the row
        // is skipped rather than passed.
        if (kind == SpecialPaths::Unreadable && !unprivileged.emplace().active())
            QSKIP("the file access rights of this thread cannot be dropped");
        failure = failureOf([&] { settings.load_direct(fixtureDir.toStdString(), which); });
    }
    QVERIFY2(!watchdog.fired(), "the read waited on the FIFO");
    // An empty reason marks a kind the load accepts; any other kind must fail with that reason and
    // add no controller record.
    if (reason.isEmpty()) {
        QCOMPARE(failure, QString());
    } else {
        QCOMPARE(failure, QStringLiteral("Unable to parse configuration file \"%1\": %2").arg(path, reason));
        QVERIFY(ncbs.infos.empty());
    }

    // Only these three kinds are checked on save: the save must refuse them with a reason and
    // leave the path as the same kind.
    if (kind != SpecialPaths::Fifo && kind != SpecialPaths::Folder && kind != SpecialPaths::LinkToEndlessDevice)
        return;
    // A folder gets its own reason; the FIFO and the link share the other one.
    const QString writeReason = kind == SpecialPaths::Folder ? QStringLiteral("it is a folder")
                                                             : QStringLiteral("it is not a regular file");
    QCOMPARE(failureOf([&] { settings.save(which); }),
             QStringLiteral("Unable to write file \"%1\": %2").arg(path, writeReason));
    QVERIFY2(!watchdog.fired(), "the save waited on the FIFO");
    QVERIFY(SpecialPaths::isStill(path, kind));
}

void TestSettingsFiles::loadAllStopsAtFirstFailingSection()
{
    // gen.cnf is not written, so load(all) fails on the first section although the gui, ncb and
    // all files are in place.
    writeFile(dataPath(QStringLiteral("all.cnf")), R"({"timestamp": "1"})");
    writeFile(dataPath(QStringLiteral("gui.cnf")), R"({"winGeometry": "new"})");
    writeFile(dataPath(QStringLiteral("ncb.cnf")), ncbFile(R"({"ip": [1, 1]})").toUtf8());
    ModalAnswerer wizard(QMessageBox::NoButton);
    answerWizard(wizard, {}, true);
    Settings settings;
    settings.winGeometry = "old";
    QCOMPARE(failureOf([&] { settings.load(settings_t::all); }),
             QStringLiteral("Unable to parse configuration file \"%1\": it does not exist")
                 .arg(dataPath(QStringLiteral("gen.cnf"))));
    // gui.cnf was not applied and ncb.cnf added no record, because the load stopped at gen.
    QCOMPARE(settings.winGeometry, std::string("old"));
    QVERIFY(ncbs.infos.empty());
    QCOMPARE(QString::fromStdString(settings.dir), dataDir);
    // The answerer was ready, yet the failed load raised no dialog for it to answer.
    QCOMPARE(wizard.answered(), 0);
}

void TestSettingsFiles::records_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("expected");

    const QString invalidIp = QStringLiteral("Settings: Invalid IP address in NCB_Info");
    const QString duplicate = QStringLiteral("Settings: Duplicate IP address in NCB_Info");
    const QString invalidGroup = QStringLiteral("Settings: Group number invalid");
    const QString doubleGroup = QStringLiteral("Settings: Group number double");

    // The record key is first byte * 256 + second byte: 5 * 256 + 3 = 1283. describeInfos lists
    // key=a.b, then since, then each area as g<group>@<label offset>[corners], with records joined
    // by " | ".
    QTest::newRow("key of 5.3 is 1283") << QByteArray(R"({"ip": [5, 3], "since": "202403011015"})") << ""
                                        << "1283=5.3 since 202403011015";
    QTest::newRow("area with label and corners")
        << QByteArray(R"({"ip": [1, 2], "areas": [{"group": 16, "labelOffset": {"x": 1.5, "y": -2},
                         "polygon": [{"x": 10, "y": 20}, {"x": 30.25, "y": 40}]}]})")
        << "" << "258=1.2 g16@1.5,-2[10,20 30.25,40]";
    QTest::newRow("missing coordinates read as 0")
        << QByteArray(R"({"ip": [1, 2], "areas": [{"group": 1, "polygon": [{"y": 7}, {}]}]})") << ""
        << "258=1.2 g1@0,0[0,7 0,0]";
    // An area with an empty polygon is still stored when read, though saveNcb_data shows such an
    // area dropped on save.
    QTest::newRow("empty polygon is read") << QByteArray(R"({"ip": [1, 2], "areas": [{"group": 3, "polygon": []}]})")
                                           << "" << "258=1.2 g3@0,0[]";
    // -1 keeps its low byte 255, and 300 becomes 300 - 256 = 44, so the key is 255 * 256 + 44 =
    // 65324.
    QTest::newRow("bytes keep their low eight bits") << QByteArray(R"({"ip": [-1, 300]})") << ""
                                                     << "65324=255.44";
    // The address must be an array of exactly two numbers; anything else, or a record that is not
    // an object, gives the invalid-address failure and no record.
    QTest::newRow("three address bytes") << QByteArray(R"({"ip": [1, 2, 3]})") << invalidIp << "";
    QTest::newRow("one address byte") << QByteArray(R"({"ip": [1]})") << invalidIp << "";
    QTest::newRow("address as text") << QByteArray(R"({"ip": "1.2"})") << invalidIp << "";
    QTest::newRow("no address") << QByteArray(R"({"since": ""})") << invalidIp << "";
    QTest::newRow("record that is no object") << QByteArray("5") << invalidIp << "";
    // A first byte of 0 is reported as a duplicate, not as an invalid address; 256 keeps the low
    // byte 0, and 5.5 is not an integer and reads as 0, so both fail the same way.
    QTest::newRow("first byte 0") << QByteArray(R"({"ip": [0, 7]})") << duplicate << "";
    QTest::newRow("first byte 256 is 0") << QByteArray(R"({"ip": [256, 7]})") << duplicate << "";
    QTest::newRow("fraction reads as 0") << QByteArray(R"({"ip": [5.5, 3]})") << duplicate << "";
    // The first record with an address wins; the second fails as a duplicate and its since is
    // never stored.
    QTest::newRow("same address twice")
        << QByteArray(R"({"ip": [5, 3], "since": "first"}, {"ip": [5, 3], "since": "second"})") << duplicate
        << "1283=5.3 since first";
    // Groups 0 and 17 are out of range, while 1, 3, 4 and 16 are accepted above; a bad, missing or
    // text group fails the areas, but the record itself stays.
    QTest::newRow("group 0") << QByteArray(R"({"ip": [1, 1], "areas": [{"group": 0}]})") << invalidGroup << "257=1.1";
    QTest::newRow("group 17") << QByteArray(R"({"ip": [1, 1], "areas": [{"group": 17}]})") << invalidGroup
                              << "257=1.1";
    QTest::newRow("group missing") << QByteArray(R"({"ip": [1, 1], "areas": [{"polygon": []}]})") << invalidGroup
                                   << "257=1.1";
    QTest::newRow("group as text") << QByteArray(R"({"ip": [1, 1], "areas": [{"group": "4"}]})") << invalidGroup
                                   << "257=1.1";
    // The second area of group 4 fails; the first one stays with the record.
    QTest::newRow("group 4 twice") << QByteArray(R"({"ip": [1, 1], "areas": [{"group": 4}, {"group": 4}]})")
                                   << doubleGroup << "257=1.1 g4@0,0[]";
    // Reading stops at the failing record: 1.1 is kept, 0.1 fails, and 2.2 is never read.
    QTest::newRow("records before a failure stay")
        << QByteArray(R"({"ip": [1, 1]}, {"ip": [0, 1]}, {"ip": [2, 2]})") << duplicate << "257=1.1";
}

void TestSettingsFiles::records()
{
    QFETCH(QByteArray, records);
    writeFile(fixturePath(QStringLiteral("ncb.cnf")), ncbFile(records).toUtf8());
    Settings settings;
    QTEST(failureOf([&] { settings.load_direct(fixtureDir.toStdString(), settings_t::ncb); }), "failure");
    QTEST(describeInfos(), "expected");
}

void TestSettingsFiles::recordsAddToExistingOnes()
{
    writeFile(fixturePath(QStringLiteral("ncb.cnf")), R"({})");
    Settings settings;
    settings.load_direct(fixtureDir.toStdString(), settings_t::ncb);
    QVERIFY(ncbs.infos.empty());

    writeFile(fixturePath(QStringLiteral("ncb.cnf")), ncbFile(R"({"ip": [2, 2]})").toUtf8());
    settings.load_direct(fixtureDir.toStdString(), settings_t::ncb);
    // Loading adds to the records already held in ncbs rather than replacing them, so 2.2 from the
    // previous load makes this file's 2.2 a duplicate, while 1.1 ahead of it is added;
    // describeInfos lists both in key order.
    writeFile(fixturePath(QStringLiteral("ncb.cnf")), ncbFile(R"({"ip": [1, 1]}, {"ip": [2, 2]})").toUtf8());
    QCOMPARE(failureOf([&] { settings.load_direct(fixtureDir.toStdString(), settings_t::ncb); }),
             QStringLiteral("Settings: Duplicate IP address in NCB_Info"));
    QCOMPARE(describeInfos(), QStringLiteral("257=1.1 | 514=2.2"));
}

void TestSettingsFiles::saveNcb_data()
{
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QByteArray>("expected");

    // An empty record list still writes an empty ncbs array.
    QTest::newRow("no records") << QByteArray() << QByteArray(R"({"ncbs":[]})");
    // Records are written by ascending key: 2.5 (517) before 9.1 (2305). A missing since is
    // written as an empty string, and every record gets an areas array.
    QTest::newRow("ascending address order")
        << QByteArray(R"({"ip": [9, 1]}, {"ip": [2, 5], "since": "202001010000"})")
        << QByteArray(R"({"ncbs":[{"areas":[],"ip":[2,5],"since":"202001010000"},{"areas":[],"ip":[9,1],"since":""}]})");
    // Areas go out by ascending group, the empty polygon of group 2 is dropped, and a missing
    // label offset is written as 0,0.
    QTest::newRow("areas by group, empty ones left out")
        << QByteArray(R"({"ip": [1, 1], "areas": [{"group": 9, "polygon": [{"x": 1, "y": 2}]}, {"group": 2, "polygon": []},
                         {"group": 3, "labelOffset": {"x": 0.5, "y": 1}, "polygon": [{"x": 3, "y": 4}, {"x": 5, "y": 6}]}]})")
        << QByteArray(R"({"ncbs":[{"areas":[{"group":3,"labelOffset":{"x":0.5,"y":1},"polygon":[{"x":3,"y":4},{"x":5,"y":6}]},)"
                      R"({"group":9,"labelOffset":{"x":0,"y":0},"polygon":[{"x":1,"y":2}]}],"ip":[1,1],"since":""}]})");
}

void TestSettingsFiles::saveNcb()
{
    QFETCH(QByteArray, records);
    QFETCH(QByteArray, expected);
    writeFile(fixturePath(QStringLiteral("ncb.cnf")), ncbFile(records).toUtf8());
    Settings settings;
    settings.load_direct(fixtureDir.toStdString(), settings_t::ncb);
    // The section is read from the fixture folder and written to dataDir, so the saved file is a
    // new one.
    settings.dir = dataDir.toStdString();
    QDir().mkpath(dataDir);
    settings.save(settings_t::ncb);
    const QByteArray saved = fileBytes(dataPath(QStringLiteral("ncb.cnf")));
    // Reparsing to compact JSON puts the object keys in sorted order, so this compares content,
    // and the next check covers the indentation.
    QCOMPARE(QJsonDocument::fromJson(saved).toJson(QJsonDocument::Compact), expected);
    QVERIFY2(saved.contains("\n    "), "written indented");
}

void TestSettingsFiles::saveAllWritesMarkerLast()
{
    QDir().mkpath(dataDir);
    Settings settings;
    settings.dir = dataDir.toStdString();
    // The two times bracket the save; the timestamp in all.cnf must fall between them, written as
    // a decimal string of milliseconds since the epoch.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    settings.save(settings_t::all);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // all.cnf is written after each section file, so its modification time is never earlier than
    // theirs.
    for (const char* name : {"gen.cnf", "gui.cnf", "ncb.cnf"}) {
        const QFileInfo section(dataPath(QLatin1String(name)));
        QVERIFY2(section.exists(), name);
        QVERIFY(section.lastModified() <= QFileInfo(dataPath(QStringLiteral("all.cnf"))).lastModified());
    }
    const QJsonValue timestamp = readJson(dataPath(QStringLiteral("all.cnf"))).value(QStringLiteral("timestamp"));
    QVERIFY(timestamp.isString());
    bool isNumber = false;
    const qint64 value = timestamp.toString().toLongLong(&isNumber);
    QVERIFY(isNumber);
    QVERIFY(value >= before && value <= after);
    // A Settings that was never loaded still saves its default values, checked here for driver and
    // labelcolor.
    QCOMPARE(readJson(dataPath(QStringLiteral("gen.cnf"))).value(QStringLiteral("driver")).toString(),
             QStringLiteral("Velto-MOC"));
    QCOMPARE(readJson(dataPath(QStringLiteral("gui.cnf"))).value(QStringLiteral("labelcolor")).toString(),
             QStringLiteral("#000000"));
}

void TestSettingsFiles::failedWriteKeepsPreviousFile()
{
    const QString path = dataPath(QStringLiteral("gen.cnf"));
    // gen.cnf is made a folder that holds a file, so the save cannot replace it.
    QDir().mkpath(path);
    writeFile(path + QStringLiteral("/inside"), "previous");
    Settings settings;
    settings.dir = dataDir.toStdString();
    QCOMPARE(failureOf([&] { settings.save(settings_t::gen); }),
             QStringLiteral("Unable to write file \"%1\": it is a folder").arg(path));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(fileBytes(path + QStringLiteral("/inside")), QByteArray("previous"));
    // Listing with Hidden shows the failed save left no other entry in dataDir, not even a hidden
    // one.
    QCOMPARE(QDir(dataDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("gen.cnf")});
}

void TestSettingsFiles::saveAllStopsAtFailingSection()
{
    // With ncb.cnf a folder, save(all) writes gen and gui first, then fails on ncb and never
    // writes all.cnf.
    QDir().mkpath(dataPath(QStringLiteral("ncb.cnf")));
    Settings settings;
    settings.dir = dataDir.toStdString();
    QCOMPARE(failureOf([&] { settings.save(settings_t::all); }),
             QStringLiteral("Unable to write file \"%1\": it is a folder").arg(dataPath(QStringLiteral("ncb.cnf"))));
    QVERIFY(QFile::exists(dataPath(QStringLiteral("gen.cnf"))));
    QVERIFY(QFile::exists(dataPath(QStringLiteral("gui.cnf"))));
    QVERIFY(!QFile::exists(dataPath(QStringLiteral("all.cnf"))));
}

void TestSettingsFiles::saveThatDoesNotFitKeepsEveryFile_data()
{
    QTest::addColumn<ConstrainedSave::Constraint>("constraint");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("failing");

    // save(all) writes gen.cnf first and stops there.
    const std::tuple<settings_t, const char*, const char*> sections[] = {
        {settings_t::gen, "gen", "gen.cnf"}, {settings_t::gui, "gui", "gui.cnf"},
        {settings_t::ncb, "ncb", "ncb.cnf"}, {settings_t::all, "all", "gen.cnf"}};
    // Each standard constraint row is paired with every section; failing names the file whose save
    // meets the constraint first.
    for (const ConstrainedSave::Row& row : ConstrainedSave::standardRows()) {
        for (const auto& section : sections)
            QTest::addRow("%s %s", std::get<1>(section), row.name)
                << row.constraint << row.written << row.reason << int(std::get<0>(section))
                << QString::fromLatin1(std::get<2>(section));
    }
}

void TestSettingsFiles::saveThatDoesNotFitKeepsEveryFile()
{
    CONSTRAINED_SAVE_CHILD(constrained);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    QFETCH(int, section);
    QFETCH(QString, failing);
    // A first full save into site sets up previous, the files that every refused save must leave
    // as they were.
    const QByteArray firstRecords =
        R"({"ip": [1, 1], "areas": [{"group": 3, "polygon": [{"x": 3, "y": 4}, {"x": 5, "y": 6}]}]})";
    writeFile(fixturePath(QStringLiteral("ncb.cnf")), ncbFile(firstRecords).toUtf8());
    Settings settings;
    settings.load_direct(fixtureDir.toStdString(), settings_t::ncb);
    settings.driver = "./VeltoMOC.exe";
    const QString site = constrained.folder() + QStringLiteral("/site");
    QVERIFY(QDir().mkpath(site));
    settings.dir = site.toStdString();
    settings.save(settings_t::all);
    const Files previous = filesBelow(site);

    // Every file grows: a longer driver path, a window geometry, two more controllers.
    writeFile(fixturePath(QStringLiteral("ncb.cnf")),
              ncbFile(firstRecords + R"(, {"ip": [2, 1]}, {"ip": [2, 2]})").toUtf8());
    // Loading adds to existing records, so the map is cleared and then holds 1.1, 2.1 and 2.2 once
    // each.
    ncbs.infos.clear();
    settings.load_direct(fixtureDir.toStdString(), settings_t::ncb);
    settings.driver = "./drivers/VeltoMOC.exe";
    settings.winGeometry = std::string(40, 'g');
    // The same grown settings saved into an unconstrained folder give the bytes that a successful
    // constrained save must produce.
    const QString expectedDir = fixturePath(QStringLiteral("expected"));
    QVERIFY(QDir().mkpath(expectedDir));
    settings.dir = expectedDir.toStdString();
    settings.save(settings_t(section));
    const Files expected = filesBelow(expectedDir);
    settings.dir = site.toStdString();
    // The limit is the previous size of the failing file; because every file grows, its new
    // content is larger than that.
    QVERIFY(constrained.constrain(previous.value(failing).size()));

    const QString failure = failureOf([&] { settings.save(settings_t(section)); });
    // A refused save must leave every file below site as it was, byte for byte, and not only the
    // failing one.
    if (!written) {
        QCOMPARE(failure, QStringLiteral("Unable to write file \"%1/%2\": %3").arg(site, failing, reason));
        QCOMPARE(filesBelow(site), previous);
        return;
    }
    QCOMPARE(failure, QString());
    const Files now = filesBelow(site);
    QCOMPARE(now.keys(), previous.keys());
    // The time stamp of the whole save is the one thing that differs.
    if (section == int(settings_t::all))
        QVERIFY(readJson(site + QStringLiteral("/all.cnf")).contains(QStringLiteral("timestamp")));
    // A file this save did not write has no entry in expected and must still equal previous;
    // all.cnf after save(all) is skipped because its timestamp is new.
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (section != int(settings_t::all) || it.key() != QLatin1String("all.cnf"))
            QCOMPARE(it.value(), expected.value(it.key(), previous.value(it.key())));
    }
}

void TestSettingsFiles::saveWithoutDirectoryFails()
{
    // A default Settings has an empty dir, so the bare file name appears in the message, which
    // carries no reason.
    const bool existedBefore = QFile::exists(QStringLiteral("/gen.cnf"));
    Settings settings;
    QCOMPARE(failureOf([&] { settings.save(settings_t::gen); }), QStringLiteral("Unable to write file \"gen.cnf\""));
    QCOMPARE(failureOf([&] { settings.save(settings_t::all); }), QStringLiteral("Unable to write file \"gen.cnf\""));
    // The empty dir must not make the save create the file in the root folder.
    QCOMPARE(QFile::exists(QStringLiteral("/gen.cnf")), existedBefore);
}

void TestSettingsFiles::incompleteNcbReadBlocksNcbSave_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("blocked");
    // In each blocked row the ncb section was read only part of the way or not at all, so saving
    // it would drop records.
    QTest::newRow("record reader failed part-way")
        << ncbFile(R"({"ip": [1, 1]}, {"ip": [0, 5]}, {"ip": [2, 2]})").toUtf8() << true;
    QTest::newRow("area reader failed") << ncbFile(R"({"ip": [1, 1], "areas": [{"group": 99}]})").toUtf8() << true;
    QTest::newRow("file not valid JSON") << QByteArray(R"({"ncbs": [{"ip": [1, 1]})") << true;
    // A missing file also fails the load, yet there is nothing to lose, so the save goes through.
    QTest::newRow("file missing") << QByteArray() << false;
}

void TestSettingsFiles::incompleteNcbReadBlocksNcbSave()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, blocked);
    const QString path = dataPath(QStringLiteral("ncb.cnf"));
    QDir().mkpath(dataDir);
    if (!content.isNull())
        writeFile(path, content);

    Settings settings;
    QVERIFY(!failureOf([&] { settings.load_direct(dataDir.toStdString(), settings_t::ncb); }).isEmpty());
    const QString saveFailure = failureOf([&] { settings.save(settings_t::ncb); });
    if (blocked) {
        QVERIFY2(saveFailure.startsWith(QStringLiteral("Unable to write file \"%1\"").arg(path)),
                 qPrintable(saveFailure));
        // The refused save leaves the file as it was, and the block covers only ncb: gen still
        // saves.
        QCOMPARE(fileBytes(path), content);
        QVERIFY(failureOf([&] { settings.save(settings_t::gen); }).isEmpty());
    } else {
        QCOMPARE(saveFailure, QString());
    }

    // A complete read lifts the block.
    writeFile(path, ncbFile(R"({"ip": [3, 3]})").toUtf8());
    // Without clearing, 1.1 from a part-way read would stay in ncbs and be saved next to 3.3.
    ncbs.infos.clear();
    settings.load_direct(dataDir.toStdString(), settings_t::ncb);
    QCOMPARE(failureOf([&] { settings.save(settings_t::ncb); }), QString());
    QCOMPARE(QJsonDocument(readJson(path)).toJson(QJsonDocument::Compact),
             QByteArray(R"({"ncbs":[{"areas":[],"ip":[3,3],"since":""}]})"));
}

void TestSettingsFiles::wrongTypesInNcbSectionAreTold_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");

    // withArea places the given area texts in record 1.1 inside a complete ncb file.
    const auto withArea = [](const char* area) {
        return ncbFile(QByteArray(R"({"ip": [1, 1], "areas": [)") + area + "]}").toUtf8();
    };
    // A member of the wrong type gives a read failure that names it, not the parse failure that a
    // broken file gives.
    QTest::newRow("ncbs not a list") << QByteArray(R"({"ncbs": {"ip": [1, 1]}})") << "\"ncbs\" is not a list";
    QTest::newRow("areas not a list") << ncbFile(R"({"ip": [1, 1], "areas": {"group": 1}})").toUtf8()
                                      << "\"areas\" is not a list";
    QTest::newRow("polygon not a list") << withArea(R"({"group": 2, "polygon": {"x": 1, "y": 2}})")
                                        << "\"polygon\" is not a list";
    // A corner and a label offset share one message, which names their group.
    QTest::newRow("corner not an object") << withArea(R"({"group": 2, "polygon": [{"x": 1, "y": 2}, 3]})")
                                          << "a point of group 2 is not an object";
    QTest::newRow("label offset not an object") << withArea(R"({"group": 3, "labelOffset": [1, 2]})")
                                                << "a point of group 3 is not an object";
    QTest::newRow("coordinate as text") << withArea(R"({"group": 4, "polygon": [{"x": "10", "y": 2}]})")
                                        << "a coordinate of group 4 is not a number";
    // null is not a number either, so the label offset's y fails just as a text coordinate does.
    QTest::newRow("coordinate null") << withArea(R"({"group": 5, "labelOffset": {"x": 1, "y": null}})")
                                     << "a coordinate of group 5 is not a number";
}

void TestSettingsFiles::wrongTypesInNcbSectionAreTold()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString path = dataPath(QStringLiteral("ncb.cnf"));
    QDir().mkpath(dataDir);
    writeFile(path, content);

    Settings settings;
    QCOMPARE(failureOf([&] { settings.load_direct(dataDir.toStdString(), settings_t::ncb); }),
             QStringLiteral("Unable to read configuration file \"%1\": %2").arg(path, reason));
    // The failed read blocks the ncb save, and the file keeps its bytes.
    QVERIFY(!failureOf([&] { settings.save(settings_t::ncb); }).isEmpty());
    QCOMPARE(fileBytes(path), content);
}

void TestSettingsFiles::failedLoadRefusesUnreadSections_data()
{
    QTest::addColumn<Files>("changes");
    QTest::addColumn<QStringList>("refused");

    // changes replaces files of the good set: a null QByteArray removes the file, and an empty one
    // writes an empty file.
    const QByteArray notJson("{ not json");
    const QStringList all{"gen.cnf", "gui.cnf", "ncb.cnf"};
    // gen fails to parse, so load(all) stops there with none of the three sections read, and every
    // save is refused.
    QTest::newRow("gen not JSON") << Files{{"gen.cnf", notJson}} << all;
    // A missing or empty gen.cnf is not refused, since no settings in it could be lost, but the
    // load still stops before gui and ncb.
    QTest::newRow("gen missing") << Files{{"gen.cnf", QByteArray()}} << QStringList{"gui.cnf", "ncb.cnf"};
    QTest::newRow("gen empty") << Files{{"gen.cnf", ""}} << QStringList{"gui.cnf", "ncb.cnf"};
    // A missing gui.cnf is not refused either, although the load had stopped at gen before
    // reaching it.
    QTest::newRow("gen not JSON, gui missing") << Files{{"gen.cnf", notJson}, {"gui.cnf", QByteArray()}}
                                               << QStringList{"gen.cnf", "ncb.cnf"};
    QTest::newRow("gui not JSON") << Files{{"gui.cnf", notJson}} << QStringList{"gui.cnf", "ncb.cnf"};
    // A part-way ncb read refuses only ncb; gen and gui were read in full.
    QTest::newRow("ncb record fails part-way")
        << Files{{"ncb.cnf", ncbFile(R"({"ip": [1, 1]}, {"ip": [0, 5]}, {"ip": [2, 2]})").toUtf8()}}
        << QStringList{"ncb.cnf"};
    QTest::newRow("ncb not JSON") << Files{{"ncb.cnf", notJson}} << QStringList{"ncb.cnf"};
    QTest::newRow("every section read") << Files() << QStringList();
}

void TestSettingsFiles::failedLoadRefusesUnreadSections()
{
    QFETCH(Files, changes);
    QFETCH(QStringList, refused);
    const Files good{{"all.cnf", R"({"timestamp": "1"})"},
                     {"gen.cnf", R"({"driver": "./VeltoNCB.exe", "picture": "site.png", "language": "de"})"},
                     {"gui.cnf", R"({"labelcolor": "#ff0000", "winGeometry": "AAEC", "monitorOpen": true})"},
                     {"ncb.cnf", ncbFile(R"({"ip": [1, 1], "since": "202401010000"})").toUtf8()}};
    Files stored = good;
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        // A null value removes the file from stored, so it is never written; any other value
        // replaces the good content.
        if (change.value().isNull())
            stored.remove(change.key());
        else
            stored.insert(change.key(), change.value());
    }
    for (auto file = stored.cbegin(); file != stored.cend(); ++file)
        writeFile(dataPath(file.key()), file.value());

    Settings settings;
    // load(all) fails exactly when some file was changed.
    QCOMPARE(failureOf([&] { settings.load(settings_t::all); }).isEmpty(), changes.isEmpty());
    const QList<QPair<settings_t, QString>> sections{
        {settings_t::gen, "gen.cnf"}, {settings_t::gui, "gui.cnf"}, {settings_t::ncb, "ncb.cnf"}};
    for (const auto& section : sections) {
        const QString path = dataPath(section.second);
        // Sections are saved one at a time in gen, gui, ncb order; a refused one keeps its stored
        // bytes, and an accepted one writes its file.
        const QString failure = failureOf([&] { settings.save(section.first); });
        if (refused.contains(section.second)) {
            // ncb has its own reason because its records are the ones that can be read only part
            // of the way.
            const QString reason = section.first == settings_t::ncb
                ? QStringLiteral("its controller records were not read completely and would be lost")
                : QStringLiteral("the settings in it were not read and would be lost");
            QCOMPARE(failure, QStringLiteral("Unable to write file \"%1\": %2").arg(path, reason));
            QCOMPARE(fileBytes(path), stored.value(section.second));
        } else {
            QCOMPARE(failure, QString());
            QVERIFY(QFile::exists(path));
        }
    }
    // save(all) fails if any section is refused, and all.cnf then keeps its stored content.
    QCOMPARE(failureOf([&] { settings.save(settings_t::all); }).isEmpty(), refused.isEmpty());
    if (!refused.isEmpty())
        QCOMPARE(fileBytes(dataPath(QStringLiteral("all.cnf"))), stored.value(QStringLiteral("all.cnf")));

    // Once the files read completely, every section saves again.
    for (auto file = good.cbegin(); file != good.cend(); ++file)
        writeFile(dataPath(file.key()), file.value());
    // The records are cleared first, because a load adds to those in ncbs and would report the
    // good 1.1 as a duplicate.
    ncbs.infos.clear();
    settings.load(settings_t::all);
    QCOMPARE(failureOf([&] { settings.save(settings_t::all); }), QString());
}

void TestSettingsFiles::roundTrip()
{
    QDir().mkpath(dataDir);
    // Each member is given a value so that a key lost on save or load shows up in one of the
    // comparisons below.
    Settings original;
    original.driver = "./VeltoNCB.exe";
    original.picture = "/home/site/Übersicht.png";
    original.language = "de";
    original.monitorFont = QFont(QStringLiteral("Monospace"), 11);
    original.headFont = QFont(QStringLiteral("Serif"), 12, QFont::Bold);
    original.dataFont = QFont(QStringLiteral("Sans"), 9, QFont::Normal, true);
    original.labelFont = QFont(QStringLiteral("Sans"), 40, QFont::Bold);
    original.labelColor = QColor(0x12, 0x34, 0x56);
    original.winGeometry = "AdnQywADAAA=";
    original.winState = "AAAA/wAAAAD9";
    original.splitterState = "AAAA/wAAAAEAAAAC";
    original.sceGeometry = "c2Nl";
    original.monGeometry = "bW9u";
    original.pctGeometry = "cGN0";
    original.monitorOpen = true;
    original.dir = dataDir.toStdString();

    // The map key is first byte * 256 + second byte: 0x0201 for 2.1 and 0x0101 for 1.1, matching
    // the ip bytes set below.
    NCB_Info& first = ncbs.infos[0x0201];
    first.ip[0] = 2;
    first.ip[1] = 1;
    first.since = "202403011015";
    // Areas are placed at indices 0 and 15 of the first record; the second record has none.
    first.areas[0] = std::make_shared<Settings::Area>();
    // Coordinates such as 12.5, -3.25 and 100.125 are binary fractions, which a double writes as
    // text and reads back exactly.
    first.areas[0]->labelOffset = {12.5, -3.25};
    first.areas[0]->knees = {{0, 0}, {100.125, 0}, {100.125, 50}};
    first.areas[15] = std::make_shared<Settings::Area>();
    first.areas[15]->knees = {{4000, 2600}};
    NCB_Info& second = ncbs.infos[0x0101];
    second.ip[0] = 1;
    second.ip[1] = 1;
    const QString recordsBefore = describeInfos();

    original.save(settings_t::all);
    const QByteArray genFile = fileBytes(dataPath(QStringLiteral("gen.cnf")));
    const QByteArray guiFile = fileBytes(dataPath(QStringLiteral("gui.cnf")));
    const QByteArray ncbFileText = fileBytes(dataPath(QStringLiteral("ncb.cnf")));

    // The records are cleared so that the load below rebuilds them from the file alone.
    ncbs.infos.clear();
    Settings loaded;
    // loaded.dir is never set, yet load(all) fills it with the data folder, as the check on dir
    // shows.
    loaded.load(settings_t::all);
    QCOMPARE(loaded.driver, original.driver);
    QCOMPARE(loaded.picture, original.picture);
    QCOMPARE(loaded.language, original.language);
    QCOMPARE(loaded.monitorFont, original.monitorFont);
    QCOMPARE(loaded.headFont, original.headFont);
    QCOMPARE(loaded.dataFont, original.dataFont);
    QCOMPARE(loaded.labelFont, original.labelFont);
    QCOMPARE(loaded.labelColor, original.labelColor);
    QCOMPARE(loaded.winGeometry, original.winGeometry);
    QCOMPARE(loaded.winState, original.winState);
    QCOMPARE(loaded.splitterState, original.splitterState);
    QCOMPARE(loaded.sceGeometry, original.sceGeometry);
    QCOMPARE(loaded.monGeometry, original.monGeometry);
    QCOMPARE(loaded.pctGeometry, original.pctGeometry);
    QCOMPARE(loaded.monitorOpen, original.monitorOpen);
    QCOMPARE(loaded.dir, original.dir);
    QCOMPARE(describeInfos(), recordsBefore);

    // A second save of what was read must reproduce the first files byte for byte, so saving stays
    // stable across a load.
    loaded.save(settings_t::all);
    QCOMPARE(fileBytes(dataPath(QStringLiteral("gen.cnf"))), genFile);
    QCOMPARE(fileBytes(dataPath(QStringLiteral("gui.cnf"))), guiFile);
    QCOMPARE(fileBytes(dataPath(QStringLiteral("ncb.cnf"))), ncbFileText);
}

QTEST_MAIN(TestSettingsFiles)
#include "tst_settingsfiles.moc"

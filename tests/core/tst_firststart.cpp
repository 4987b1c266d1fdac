// The start without a finished data folder: the first-start wizard, its templates, and which
// driver the start then runs.
#include "settingsfilestest.h"

class TestFirstStart : public SettingsFilesTest
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void missingMarkerStartsWizard_data();
    void missingMarkerStartsWizard();
    void missingMarkerWithoutDialogIsCancelledStart();
    void driverToStart_data();
    void driverToStart();
    void firstStart_data();
    void firstStart();
    void unfinishedFirstStartSavesNothing_data();
    void unfinishedFirstStartSavesNothing();
    void shippedTemplates_data();
    void shippedTemplates();
};

void TestFirstStart::missingMarkerStartsWizard_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("wizardRuns");
    // A full load without the marker runs the wizard once; the answer set in the test cancels it,
    // which gives this failure.
    QTest::newRow("all") << int(settings_t::all) << "FirstStartWizard cancelled" << 1;
    // A single section is read later, while the program runs: never a first start there.
    QTest::newRow("ncb only") << int(settings_t::ncb) << "" << 0;
    QTest::newRow("gen only") << int(settings_t::gen) << "" << 0;
}

void TestFirstStart::missingMarkerStartsWizard()
{
    QFETCH(int, section);
    QFETCH(int, wizardRuns);
    // Complete sections without the marker still mean a first start.
    Settings previous;
    // Only gen, gui and ncb are written here; all.cnf, which firstStart finds after a finished
    // wizard, is left out.
    previous.dir = dataDir.toStdString();
    previous.driver = "./VeltoMOC.exe";
    QDir().mkpath(dataDir);
    previous.save(settings_t::gen);
    previous.save(settings_t::gui);
    // Key 257 is address 1.1 (1 * 256 + 1). The record gives the ncb section content, and clearing
    // infos afterwards means only the later load can bring it back.
    ncbs.infos[257] = NCB_Info{{1, 1}, {}, {}};
    previous.save(settings_t::ncb);
    ncbs.infos.clear();
    // A snapshot of every file below home, used to prove that neither the cancelled wizard nor a
    // single-section load writes or deletes anything.
    const Files filesBefore = filesBelow(home.path());

    ModalAnswerer wizard(QMessageBox::NoButton);
    // No choices and finish set to false make the wizard end cancelled, as the all row's expected
    // failure shows.
    answerWizard(wizard, {}, false);
    Settings settings;
    QTEST(failureOf([&] { settings.load(settings_t(section)); }), "failure");
    QCOMPARE(wizard.answered(), wizardRuns);
    QCOMPARE(filesBelow(home.path()), filesBefore);
    if (wizardRuns == 0) {
        QCOMPARE(QString::fromStdString(settings.dir), dataDir);
        // Records appear only when the ncb section was read; the gen-only load leaves infos empty.
        QCOMPARE(describeInfos().isEmpty(), section != int(settings_t::ncb));
    } else {
        // A cancelled first start leaves settings.dir empty instead of pointing at the data
        // folder.
        QVERIFY(settings.dir.empty());
    }
}

void TestFirstStart::missingMarkerWithoutDialogIsCancelledStart()
{
    // Without a dialog hook, a full load that needs a first start fails as if the wizard had been
    // cancelled.
    Settings::setFirstStartDialog(nullptr);
    Settings settings;
    const QString failure = failureOf([&] { settings.load(settings_t::all); });
    // The hook is restored before any comparison, because a failing QCOMPARE returns at once and
    // would leave later tests without the wizard.
    Settings::setFirstStartDialog(&FirstStartWizard::ask);
    QCOMPARE(failure, QStringLiteral("FirstStartWizard cancelled"));
    // The cancelled start writes no all.cnf.
    QVERIFY(!QFile::exists(dataPath(QStringLiteral("all.cnf"))));
}

void TestFirstStart::driverToStart_data()
{
    QTest::addColumn<QByteArray>("gen");
    QTest::addColumn<bool>("finishWizard");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<bool>("toStart");

    QTest::newRow("read from the general section")
        << QByteArray(R"({"driver": "./VeltoMOC.exe"})") << false << "./VeltoMOC.exe" << true;
    // An empty driver name loads as empty, and hasDriver is false for it.
    QTest::newRow("empty in the general section") << QByteArray(R"({"driver": ""})") << false << "" << false;
    // The built-in text is what a load that failed before the general section leaves.
    QTest::newRow("general section unreadable") << QByteArray("{ not json") << false << "Velto-MOC" << false;
    // No data files means a first start; when it is cancelled, the built-in text stays, and
    // hasDriver rejects that text too.
    QTest::newRow("first start cancelled") << QByteArray() << false << "Velto-MOC" << false;
    // Finishing with no choices takes the streets template, whose driver is ./VeltoMOC.exe, as the
    // first firstStart row also expects.
    QTest::newRow("first start finished") << QByteArray() << true << "./VeltoMOC.exe" << true;
}

void TestFirstStart::driverToStart()
{
    QFETCH(QByteArray, gen);
    QFETCH(bool, finishWizard);
    writeTemplates();
    // A null gen means no data files, which forces a first start; otherwise all.cnf marks a
    // finished start and gen.cnf holds the row's content.
    if (!gen.isNull()) {
        writeFile(dataPath(QStringLiteral("all.cnf")), R"({"timestamp": "1"})");
        writeFile(dataPath(QStringLiteral("gen.cnf")), gen);
    }

    ModalAnswerer wizard(QMessageBox::NoButton);
    answerWizard(wizard, {}, finishWizard);
    Settings settings;
    // The failure text is ignored: only the driver left behind is checked, whether or not the load
    // failed.
    failureOf([&] { settings.load(settings_t::all); });

    QTEST(QString::fromStdString(settings.driver), "driver");
    QTEST(settings.hasDriver(), "toStart");
}

void TestFirstStart::firstStart_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("labelColor");
    QTest::addColumn<QString>("records");

    // 515 is address 2.3 (2 * 256 + 3), just as 257 is 1.1.
    const QString streetRecords = QStringLiteral("257=1.1 g2@1,2[3,4]");
    const QString hallRecords = QStringLiteral("515=2.3 since 202401021530");
    // An empty choice list keeps the wizard's defaults: streets, English and the simulation
    // driver.
    QTest::newRow("untouched: streets, English, simulation")
        << QStringList() << "./templates/streets/s.png" << "./VeltoMOC.exe" << "en" << "#112233" << streetRecords;
    QTest::newRow("halls, German, real hardware")
        << QStringList{"Production Halls", "German", "Real hardware"} << "./templates/halls/h.png" << "./VeltoNCB.exe"
        << "de" << "#445566" << hallRecords;
    QTest::newRow("streets, German, simulation")
        << QStringList{"Street lamps", "German", "NCB Simulation"} << "./templates/streets/s.png" << "./VeltoMOC.exe"
        << "de" << "#112233" << streetRecords;
    QTest::newRow("halls, English, real hardware")
        << QStringList{"Production Halls", "English", "Real hardware"} << "./templates/halls/h.png"
        << "./VeltoNCB.exe" << "en" << "#445566" << hallRecords;
}

void TestFirstStart::firstStart()
{
    QFETCH(QStringList, choices);
    QFETCH(QString, picture);
    QFETCH(QString, driver);
    QFETCH(QString, language);
    QFETCH(QString, labelColor);
    writeTemplates();

    ModalAnswerer wizard(QMessageBox::NoButton);
    answerWizard(wizard, choices, true);
    Settings settings;
    settings.load(settings_t::all);
    // A first start runs the wizard exactly once.
    QCOMPARE(wizard.answered(), 1);

    QCOMPARE(QString::fromStdString(settings.picture), picture);
    QCOMPARE(QString::fromStdString(settings.driver), driver);
    QCOMPARE(QString::fromStdString(settings.language), language);
    QCOMPARE(settings.labelColor.name(), labelColor);
    QTEST(describeInfos(), "records");
    QCOMPARE(QString::fromStdString(settings.dir), dataDir);

    // The choices are saved into gen.cnf and gui.cnf, and ncb.cnf and all.cnf are created as well.
    const QJsonObject gen = readJson(dataPath(QStringLiteral("gen.cnf")));
    QCOMPARE(gen.value(QStringLiteral("driver")).toString(), driver);
    QCOMPARE(gen.value(QStringLiteral("language")).toString(), language);
    QCOMPARE(gen.value(QStringLiteral("picture")).toString(), picture);
    QCOMPARE(readJson(dataPath(QStringLiteral("gui.cnf"))).value(QStringLiteral("labelcolor")).toString(), labelColor);
    QVERIFY(QFile::exists(dataPath(QStringLiteral("ncb.cnf"))));
    QVERIFY(QFile::exists(dataPath(QStringLiteral("all.cnf"))));

    // The wizard only reads the template files: they still equal streetsGen and hallsGen
    // afterwards.
    QCOMPARE(fileBytes(fixturePath(QStringLiteral("templates/streets/gen.cnf"))), streetsGen);
    QCOMPARE(fileBytes(fixturePath(QStringLiteral("templates/halls/gen.cnf"))), hallsGen);

    // The marker is there now: the next load reads the data directory without asking.
    ModalAnswerer noWizard(QMessageBox::NoButton);
    answerWizard(noWizard, {}, true);
    // Clearing infos makes the records come from the saved ncb.cnf and not from what the first
    // load left in memory.
    ncbs.infos.clear();
    Settings next;
    next.load(settings_t::all);
    QCOMPARE(noWizard.answered(), 0);
    QCOMPARE(QString::fromStdString(next.driver), driver);
    QTEST(describeInfos(), "records");
}

void TestFirstStart::unfinishedFirstStartSavesNothing_data()
{
    QTest::addColumn<QString>("brokenFile");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<QString>("failure");
    QTest::newRow("wizard cancelled") << "" << QByteArray() << false << "FirstStartWizard cancelled";
    // Removing the template's gen.cnf makes the load fail with a parse error that names the
    // relative template path.
    QTest::newRow("template gen missing") << "gen.cnf" << QByteArray() << true
                                          << "Unable to parse configuration file \"./templates/streets/gen.cnf\": it does not exist";
    // Two records with address 1.1 in the template's ncb.cnf are rejected as a duplicate.
    QTest::newRow("template ncb with a duplicate")
        << "ncb.cnf" << QByteArray(R"({"ncbs": [{"ip": [1, 1]}, {"ip": [1, 1]}]})") << true
        << "Settings: Duplicate IP address in NCB_Info";
}

void TestFirstStart::unfinishedFirstStartSavesNothing()
{
    QFETCH(QString, brokenFile);
    QFETCH(QByteArray, content);
    QFETCH(bool, finish);
    writeTemplates();
    // With an empty brokenFile this names the streets folder itself, which the branches below
    // leave alone.
    const QString broken = fixturePath(QStringLiteral("templates/streets/") + brokenFile);
    // A null content deletes the named template file; any other content overwrites it.
    if (!brokenFile.isEmpty() && content.isNull())
        QFile::remove(broken);
    else if (!brokenFile.isEmpty())
        writeFile(broken, content);
    // Sections of an earlier unfinished first start, without the marker.
    writeFile(dataPath(QStringLiteral("gui.cnf")), streetsGui);
    // The snapshot includes the leftover gui.cnf, so the test also shows that it is neither
    // replaced nor removed.
    const Files filesBefore = filesBelow(home.path());

    ModalAnswerer wizard(QMessageBox::NoButton);
    answerWizard(wizard, {}, finish);
    Settings settings;
    QTEST(failureOf([&] { settings.load(settings_t::all); }), "failure");
    // The failed load leaves dir empty, as in the cancelled case.
    QVERIFY(settings.dir.empty());

    // Whatever is saved now, the next start's first start replaces it: nothing is written,
    // and the caller learns that it was not.
    for (const settings_t section : {settings_t::gen, settings_t::gui, settings_t::ncb, settings_t::all}) {
        // Maps each section to its file name for the expected message.
        const QString file = QString::fromLatin1(section == settings_t::gen   ? "gen.cnf"
                                                 : section == settings_t::gui ? "gui.cnf"
                                                 : section == settings_t::ncb ? "ncb.cnf"
                                                                              : "all.cnf");
        // Every save fails with a message that names the file in the data folder and the
        // unfinished first start, and this holds for all.cnf too.
        QCOMPARE(failureOf([&] { settings.save(section); }),
                 QStringLiteral("Unable to write file \"%1\": the first start was not finished").arg(dataPath(file)));
    }
    QCOMPARE(filesBelow(home.path()), filesBefore);

    ModalAnswerer nextStart(QMessageBox::NoButton);
    // Without the marker the next start asks again, and cancelling it fails the same way.
    answerWizard(nextStart, {}, false);
    Settings next;
    QCOMPARE(failureOf([&] { next.load(settings_t::all); }), QStringLiteral("FirstStartWizard cancelled"));
    QCOMPARE(nextStart.answered(), 1);
}

void TestFirstStart::shippedTemplates_data()
{
    QTest::addColumn<QString>("usecase");
    QTest::addColumn<QString>("directory");
    QTest::newRow("street lamps") << "Street lamps" << "./templates/streets/";
    QTest::newRow("production halls") << "Production Halls" << "./templates/halls/";
}

void TestFirstStart::shippedTemplates()
{
    QFETCH(QString, usecase);
    QFETCH(QString, directory);
    // The shipped templates are found through relative ./templates/ paths, so the working folder
    // must be the run folder.
    QVERIFY(QDir::setCurrent(TestPaths::runDir()));

    ModalAnswerer wizard(QMessageBox::NoButton);
    answerWizard(wizard, {usecase}, true);
    Settings settings;
    settings.load(settings_t::all);

    const QString picture = QString::fromStdString(settings.picture);
    // The picture must come from the chosen usecase's template folder and must load as an image.
    QVERIFY2(picture.startsWith(directory), qPrintable(picture));
    const QImage image(picture);
    QVERIFY2(!image.isNull(), qPrintable(picture));
    QVERIFY(settings.labelColor.isValid());

    QList<int> keys;
    for (const auto& entry : ncbs.infos)
        keys << entry.first;
    // Together the shipped records have keys 0x0101, 0x0202, 0x0203 and 0x0204, that is addresses
    // 1.1, 2.2, 2.3 and 2.4, in this order.
    QCOMPARE(keys, (QList<int>{0x0101, 0x0202, 0x0203, 0x0204}));

    // The site map fits the picture into 4096 x 2614 scene units (after its placeholder picture).
    const QSizeF frame = QSizeF(image.size()).scaled(4096, 2614, Qt::KeepAspectRatio);
    for (const auto& entry : ncbs.infos) {
        int areas = 0;
        for (const auto& area : entry.second.areas) {
            // Empty slots are groups without an area and are skipped.
            if (!area)
                continue;
            ++areas;
            // An area needs at least three corners to enclose anything.
            QVERIFY(area->knees.size() >= 3);
            for (const Settings::Coord2& knee : area->knees) {
                QVERIFY(knee.x >= 0 && knee.x <= frame.width());
                QVERIFY(knee.y >= 0 && knee.y <= frame.height());
            }
        }
        // Every record must have at least two areas; on failure the message names the record's
        // key.
        QVERIFY2(areas >= 2, qPrintable(QString::number(entry.first)));
    }
}

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"

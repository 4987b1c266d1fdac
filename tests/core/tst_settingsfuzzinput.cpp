// The settings harness's seeds reach the reader of the section they are written for.
#include "globals.h"
#include "settingsinput.h"
#include "testpaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

using settings_t = Settings::settings_t;
// Registers the section enum with Qt's meta-type system so it can serve as a data column type and
// be read back by QFETCH.
Q_DECLARE_METATYPE(Settings::settings_t)

class TestSettingsFuzzInput : public QObject
{
    Q_OBJECT
private slots:
    void seedReachesItsReader_data();
    void seedReachesItsReader();
};

void TestSettingsFuzzInput::seedReachesItsReader_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<settings_t>("section");
    QTest::addColumn<bool>("refused");

    QTest::newRow("gen") << "gen" << settings_t::gen << false;
    QTest::newRow("gui") << "gui" << settings_t::gui << false;
    QTest::newRow("ncb") << "ncb" << settings_t::ncb << false;
    // The first byte of this seed still routes it to the ncb reader, but its content is expected
    // to make load throw std::runtime_error rather than return.
    QTest::newRow("ncb not a list") << "ncb_not_list" << settings_t::ncb << true;
}

void TestSettingsFuzzInput::seedReachesItsReader()
{
    QFETCH(QString, seed);
    QFETCH(settings_t, section);
    QFETCH(bool, refused);

    QFile file(TestPaths::sourceDir() + QStringLiteral("/tests/fuzz/corpus/settings/") + seed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    QVERIFY(!input.isEmpty());
    // Confirms the seed is routed to the intended reader before loading, so a failing value check
    // below points at that reader, not at the routing.
    QCOMPARE(SettingsInput::sectionOf(std::uint8_t(input.at(0))), section);

    QTemporaryDir folder;
    // ncbs is global: clearing it here keeps records left by earlier rows from counting toward the
    // two this row expects.
    ncbs.infos.clear();
    Settings settings;
    bool threw = false;
    try {
        // If load throws, this check never completes and the catch records the refusal; if load
        // returns false, the row fails and the function returns.
        QVERIFY(SettingsInput::load(settings, folder.path(), reinterpret_cast<const std::uint8_t*>(input.constData()),
                                    std::size_t(input.size())));
    } catch (const std::runtime_error&) {
        threw = true;
    }
    // Rows marked refused must throw; every other row must load without throwing.
    QCOMPARE(threw, refused);
    // What only the section's own reader takes from the file.
    if (section == settings_t::gen)
        QCOMPARE(QString::fromStdString(settings.driver), QStringLiteral("./VeltoMOC.exe"));
    else if (section == settings_t::gui)
        QCOMPARE(QString::fromStdString(settings.winGeometry), QStringLiteral("AAA="));
    else if (!refused)
        QCOMPARE(ncbs.infos.size(), std::size_t(2));
    // Leaves the global records empty for whatever runs next.
    ncbs.infos.clear();
}

QTEST_MAIN(TestSettingsFuzzInput)
#include "tst_settingsfuzzinput.moc"

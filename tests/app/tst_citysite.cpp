/*
 * Builds a large site, connects the window to the simulator over it, and checks what was loaded.
 * Two LRR ports each carry 250 controllers, and every controller has 16 octagonal areas. The port
 * list goes into the simulator's network file and the matching records into the window's site
 * file. The test then checks that every controller and every area arrived, that the long status
 * label does not widen the window past the screen, and that stopping leaves the site file exactly
 * as it was written.
 */
#include "globals.h"
#include "group.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "settings.h"
#include "testpaths.h"
#include "timedwait.h"
#include "windowtesting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include <cmath>

// A city: 500 controllers on two LRR ports, 16 areas of 8 knees each.
class TestCitySite : public WindowTest
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }
    void linksAgainstSimulatorAndLeavesSiteFileAlone();

private:
    static constexpr int units = 500;
    // Units 0 to 249 go to master 1 and units 250 to 499 to master 2; for example, unit 260 gives
    // 1 + 260 / 250 = 2.
    static int masterOf(int unit) { return 1 + unit / 250; }
    // Submasters run from 1 to 250 on each master: unit 260 gives 1 + 260 % 250 = 11, and unit 249
    // gives 250.
    static int submasterOf(int unit) { return 1 + unit % 250; }
    static QJsonArray octagonAreas(int unit);
};

QJsonArray TestCitySite::octagonAreas(int unit)
{
    QJsonArray areas;
    for (int group = 0; group < 16; ++group) {
        // Each of the 8000 areas gets its own cell, 90 cells to a row and 45 apart, so no two
        // octagons overlap. For example, unit 1 group 2 is cell 18, centred at (830, 20).
        const int cell = unit * 16 + group;
        const double cx = 20 + (cell % 90) * 45;
        const double cy = 20 + (cell / 90) * 45;
        QJsonArray polygon;
        // Eight corners at 45 degree steps on a circle of radius 15 around the cell centre, which
        // is also the label offset.
        for (int k = 0; k < 8; ++k)
            polygon.append(QJsonObject{{"x", cx + 15 * std::cos(k * M_PI / 4)}, {"y", cy + 15 * std::sin(k * M_PI / 4)}});
        areas.append(QJsonObject{{"group", group + 1}, {"labelOffset", QJsonObject{{"x", cx}, {"y", cy}}}, {"polygon", polygon}});
    }
    return areas;
}

void TestCitySite::linksAgainstSimulatorAndLeavesSiteFileAlone()
{
    QJsonArray ports;
    QJsonArray records;
    for (int master = 1; master <= 2; ++master) {
        QJsonArray devices;
        // Each port's device list covers exactly the units whose records name that master, so the
        // network file and the site file agree.
        for (int unit = (master - 1) * 250; unit < master * 250; ++unit) {
            devices.append(QJsonObject{{"submaster_id", submasterOf(unit)}});
            records.append(record(masterOf(unit), submasterOf(unit), octagonAreas(unit)));
        }
        ports.append(QJsonObject{{"name", QStringLiteral("COM%1").arg(master + 2)}, {"type", "lrr"},
                                 {"master_id", master}, {"ncbs", devices}});
    }
    const QString networkDir = home->filePath(QStringLiteral("data/veltoncb"));
    QVERIFY(QDir().mkpath(networkDir));
    writeFile(networkDir + QStringLiteral("/config.net"), QJsonDocument(QJsonObject{{"net", ports}}).toJson());
    writeSite(records);
    // The site file is read before connecting so that the bytes can be compared once the window
    // stops.
    const QString sitePath = dataDir + QStringLiteral("/ncb.cnf");
    QFile siteFile(sitePath);
    QVERIFY(siteFile.open(QIODevice::ReadOnly));
    const QByteArray stored = siteFile.readAll();
    siteFile.close();

    settings->load(Settings::settings_t::all);
    settings->driver = TestPaths::simulator().toStdString();
    window->setSettings(qApp, settings.get());
    window->show();
    // Close answers every box, including the connection toast.
    ModalAnswerer answerer(QMessageBox::Close);
    window->start();

    // A longer wait than usual, since the simulator has 500 controllers to report.
    TIMED_VERIFY2(answerer.titles().contains(QStringLiteral("Connection established")), "the site did not connect",
                  60000);
    QCOMPARE(ncbs.byAddress.size(), std::size_t(units));
    int shown = 0;
    for (const NCB& unit : ncbs.units)
        for (unsigned i = 0; i < 16; ++i)
            shown += unit.getGroup(i).groupArea ? 1 : 0;
    QCOMPARE(shown, units * 16);
    // The last group of the last controller (unit 499) still has all eight knees of its octagon.
    QCOMPARE(Group::fromId(groupId(2, 250, 15)).area->knees.size(), std::size_t(8));
    // The status lists all the controllers, yet the window still fits on the screen.
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("statusLabel"))->text().size() > 2000);
    QVERIFY2(window->minimumSizeHint().width() <= window->screen()->availableGeometry().width(),
             qPrintable(QString::number(window->minimumSizeHint().width())));

    // Stopping is where a changed site would be saved, so the file is compared only after it.
    window->stop();
    QVERIFY(siteFile.open(QIODevice::ReadOnly));
    QCOMPARE(siteFile.readAll(), stored);
}

QTEST_MAIN(TestCitySite)
#include "tst_citysite.moc"

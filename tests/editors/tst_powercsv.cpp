/*
 * Checks the CSV export. PowerCsv::text turns a first column title, the table's column titles and
 * its rows into one header line followed by one semicolon-separated line per row.
 * PowerCsv::savePath decides the file name that gets written. Each test compares whole byte
 * strings, so the data tests cut the header off by its length and compare only what follows.
 */
#include "powercsv.h"

#include <QtTest>

#include <vector>

namespace {

// The titles as the table shows them, after the form's "\n" became line breaks.
const QStringList columnTitles = {
    "Power\nno dimming\n\n\n[WATT]",
    "Power\ndimming\n\n\n[WATT]",
    "Brightness\npresent\n\n\n[%]",
    "Consumption\ntotal\nno dimming\n\n[kWh]",
    "Consumption\ntotal\ndimming\n\n[kWh]",
    "Energy\nsaving\ntotal\n\n[kWh]",
    "Consumption\nsince",
    "Consumption\nthis periode\nno dimming\n\n[kWh]",
    "Consumption\nthis periode\ndimming\n\n[kWh]",
    "Saving\nthis periode\n\n\n[kWh]",
};

// Each line break in a title becomes one space, so three breaks give three spaces. Every title
// except the first column's is quoted.
const QByteArray headerLine =
    "Group;\"Power no dimming   [WATT]\";\"Power dimming   [WATT]\";\"Brightness present   [%]\";"
    "\"Consumption total no dimming  [kWh]\";\"Consumption total dimming  [kWh]\";\"Energy saving total  [kWh]\";"
    "\"Consumption since\";\"Consumption this periode no dimming  [kWh]\";"
    "\"Consumption this periode dimming  [kWh]\";\"Saving this periode   [kWh]\"\n";

// Builds a row with group id 1. Counters that are left out stay 0, which the data lines show as
// "0" or as an empty field, depending on the row.
PowerCsv::TableRow rowOf(const QString& name, const QDateTime& since, quint64 watt, quint64 brightness,
                         quint64 totalFull = 0, quint64 totalDimmed = 0, quint64 periodFull = 0,
                         quint64 periodDimmed = 0)
{
    PowerCsv::TableRow row;
    row.name = name;
    row.since = since;
    row.record.grId = 1;
    row.record.watt = watt;
    row.record.brightness = brightness;
    row.record.totalFull = totalFull;
    row.record.totalDimmed = totalDimmed;
    row.record.periodFull = periodFull;
    row.record.periodDimmed = periodDimmed;
    return row;
}

// It appears as 01.03.2024 10:15 in the "since" column, while an invalid QDateTime leaves that
// column empty.
const QDateTime march1st(QDate(2024, 3, 1), QTime(10, 15));

}

// Lets QTest::addColumn hold whole rows as test data.
Q_DECLARE_METATYPE(PowerCsv::TableRow)

class TestPowerCsv : public QObject
{
    Q_OBJECT
private slots:
    void headerLineAlone();
    void dataLine_data();
    void dataLine();
    void rowsInOrder();
    void quotesInTitlesAreDoubled();
    void savePath_data();
    void savePath();
};

void TestPowerCsv::headerLineAlone()
{
    QCOMPARE(PowerCsv::text("Group", columnTitles, {}), headerLine);
}

void TestPowerCsv::dataLine_data()
{
    QTest::addColumn<PowerCsv::TableRow>("row");
    QTest::addColumn<QByteArray>("line");

    // Worked numbers: brightness 128 shows as 50 % and halves the 100 W to 50. 2400000 and 1200000
    // come out as 2000 and 1000 kWh, and their difference of 1000 is the saving. The period
    // counters likewise give 200, 100 and 100.
    QTest::newRow("full record")
        << rowOf("G 5.3", march1st, 100, 128, 2400000, 1200000, 240000, 120000)
        << QByteArray("G 5.3;100;50;50;2000;1000;1000;01.03.2024 10:15;200;100;100\n");
    // With no lamp power, every field except the name and the brightness stays empty, even though
    // a total counter is set.
    QTest::newRow("no lamp power") << rowOf("G 5.4", march1st, 0, 128, 2400000)
                                   << QByteArray("G 5.4;;;50;;;;;;;\n");
    // An invalid since empties only that column. Equal totals give a saving of 0, and zero period
    // counters print as 0.
    QTest::newRow("never cleared") << rowOf("G 1.1", QDateTime(), 100, 255, 120000, 120000)
                                   << QByteArray("G 1.1;100;100;100;100;100;0;;0;0;0\n");
    // The saving goes negative when the dimmed total exceeds the full one: 100 - 200 = -100.
    QTest::newRow("dimmed ahead") << rowOf("G 1.1", QDateTime(), 100, 0, 120000, 240000)
                                  << QByteArray("G 1.1;100;0;0;100;200;-100;;0;0;0\n");
    QTest::newRow("UTF-8 name") << rowOf(QString::fromUtf8("G ä"), QDateTime(), 0, 255)
                                << QByteArray("G \xc3\xa4;;;100;;;;;;;\n");
}

void TestPowerCsv::dataLine()
{
    QFETCH(PowerCsv::TableRow, row);
    // The text always begins with the header, so cutting off its length leaves the data line
    // alone.
    QTEST(PowerCsv::text("Group", columnTitles, {row}).mid(headerLine.size()), "line");
}

void TestPowerCsv::rowsInOrder()
{
    const QByteArray text =
        PowerCsv::text("Group", columnTitles, {rowOf("G 1.1", {}, 0, 0), rowOf("G 1.2", {}, 0, 255)});
    // Rows keep the order they are given in, and brightness 0 and 255 show as 0 and 100 %.
    QCOMPARE(text.mid(headerLine.size()), QByteArray("G 1.1;;;0;;;;;;;\nG 1.2;;;100;;;;;;;\n"));
}

void TestPowerCsv::quotesInTitlesAreDoubled()
{
    // Embedded quotes are doubled, a line break inside a title becomes a space, and the first
    // column title stays unquoted.
    QCOMPARE(PowerCsv::text("Gruppe", {"say \"hi\"", "two\nlines"}, {}),
             QByteArray("Gruppe;\"say \"\"hi\"\"\";\"two lines\"\n"));
}

void TestPowerCsv::savePath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // Only a lower-case ".csv" ending is kept. Any other ending, upper case included, gets ".csv"
    // appended, and a dot in a folder name does not count as an extension.
    QTest::newRow("no extension") << "report" << "report.csv";
    QTest::newRow("csv") << "report.csv" << "report.csv";
    QTest::newRow("upper-case CSV") << "report.CSV" << "report.CSV.csv";
    QTest::newRow("dot in folder") << "data.old/report" << "data.old/report.csv";
    QTest::newRow("trailing dot") << "report." << "report..csv";
    QTest::newRow("other extension") << "report.txt" << "report.txt.csv";
}

void TestPowerCsv::savePath()
{
    QFETCH(QString, chosen);
    QTEST(PowerCsv::savePath(chosen), "written");
}

QTEST_MAIN(TestPowerCsv)
#include "tst_powercsv.moc"

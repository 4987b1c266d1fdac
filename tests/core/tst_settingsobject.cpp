/*
 * Checks the plain data behaviour of Settings and its nested geometry types: the default field
 * values, where Area::addKnee inserts a corner for a given position, that getKnee gives write
 * access to a stored corner, that Area::move shifts both corners and label offset, and that
 * Coord2::distance is symmetric. The helper areaWith builds an Area from a corner list, and
 * describe renders its corners as space-separated "x,y" pairs. That way each data row states its
 * whole expected corner list as one string.
 */
#include "settings.h"

#include <QtTest>

#include <vector>

namespace {

using Coord2 = Settings::Coord2;

// Copies the given corners in order; every other Area field keeps its default.
Settings::Area areaWith(const std::vector<Coord2>& corners)
{
    Settings::Area area;
    area.knees.assign(corners.begin(), corners.end());
    return area;
}

// An area with no corners renders as the empty string.
QString describe(const Settings::Area& area)
{
    QStringList parts;
    for (const Coord2& c : area.knees)
        parts << QStringLiteral("%1,%2").arg(c.x).arg(c.y);
    return parts.join(QLatin1Char(' '));
}

}

// Lets a vector of corners be a QTest data column.
Q_DECLARE_METATYPE(std::vector<Settings::Coord2>)

class TestSettingsObject : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void addKnee_data();
    void addKnee();
    void getKneeReturnsStoredCorner();
    void areaMove_data();
    void areaMove();
    void distance_data();
    void distance();
};

void TestSettingsObject::defaults()
{
    const Settings settings;
    // Only driver has a non-empty default; every other text field below is expected empty.
    QCOMPARE(settings.driver, std::string("Velto-MOC"));
    for (const std::string* text : {&settings.picture, &settings.language, &settings.winGeometry,
                                    &settings.winState, &settings.splitterState, &settings.sceGeometry,
                                    &settings.monGeometry, &settings.pctGeometry, &settings.dir})
        QVERIFY(text->empty());
    QCOMPARE(settings.monitorOpen, false);
    // A default-constructed QColor is invalid, so this checks that no label color is set by
    // default.
    QVERIFY(!settings.labelColor.isValid());
    for (const QFont* font : {&settings.monitorFont, &settings.headFont, &settings.dataFont, &settings.labelFont})
        QCOMPARE(*font, QFont());
}

void TestSettingsObject::addKnee_data()
{
    QTest::addColumn<std::vector<Coord2>>("corners");
    QTest::addColumn<unsigned>("pos");
    QTest::addColumn<QString>("expected");
    const std::vector<Coord2> abc{{1, 1}, {2, 2}, {3, 3}};
    // The new corner goes right after the corner at pos, splitting the edge to the next one. For
    // example, pos 1 on 1,1 2,2 3,3 puts 9,9 between 2,2 and 3,3.
    QTest::newRow("split the first edge") << abc << 0u << "1,1 9,9 2,2 3,3";
    QTest::newRow("split the middle edge") << abc << 1u << "1,1 2,2 9,9 3,3";
    QTest::newRow("split the closing edge appends") << abc << 2u << "1,1 2,2 3,3 9,9";
    QTest::newRow("one corner") << std::vector<Coord2>{{1, 1}} << 0u << "1,1 9,9";
    // Any position at or past the last corner appends, the same as splitting the closing edge.
    QTest::newRow("position past the end appends") << abc << 7u << "1,1 2,2 3,3 9,9";
    QTest::newRow("no corners") << std::vector<Coord2>{} << 0u << "9,9";
    // Unlike any other large position, ~0u is expected to put the corner first rather than append
    // it.
    QTest::newRow("all bits set goes before the first") << abc << ~0u << "9,9 1,1 2,2 3,3";
}

void TestSettingsObject::addKnee()
{
    QFETCH(std::vector<Coord2>, corners);
    QFETCH(unsigned, pos);
    Settings::Area area = areaWith(corners);
    area.addKnee(Coord2{9, 9}, pos);
    QTEST(describe(area), "expected");
}

void TestSettingsObject::getKneeReturnsStoredCorner()
{
    Settings::Area area = areaWith({{1, 2}, {3, 4}});
    QCOMPARE(area.getKnee(0).x, 1.0);
    // Both changes must show in the area, which proves getKnee returns the stored corner rather
    // than a copy: (3,4) moved by (10,-5) becomes (13,-1).
    area.getKnee(1).move(Offset{10, -5});
    area.getKnee(0).y = 7;
    QCOMPARE(describe(area), QStringLiteral("1,7 13,-1"));
}

void TestSettingsObject::areaMove_data()
{
    QTest::addColumn<std::vector<Coord2>>("corners");
    QTest::addColumn<QString>("expected");
    QTest::newRow("corners and label") << std::vector<Coord2>{{0, 0}, {5, 5}} << "10,-5 15,0";
    // The label offset must move even when the area has no corners.
    QTest::newRow("label only") << std::vector<Coord2>{} << "";
}

void TestSettingsObject::areaMove()
{
    QFETCH(std::vector<Coord2>, corners);
    Settings::Area area = areaWith(corners);
    area.labelOffset = Coord2{1, 1};
    area.move(Offset{10, -5});
    QTEST(describe(area), "expected");
    // The label starts at (1,1), so the shift of (10,-5) gives (11,-4).
    QCOMPARE(area.labelOffset.x, 11.0);
    QCOMPARE(area.labelOffset.y, -4.0);
}

void TestSettingsObject::distance_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");
    QTest::addColumn<double>("expected");
    QTest::newRow("3-4-5") << 0.0 << 0.0 << 3.0 << 4.0 << 5.0;
    QTest::newRow("same point") << 2.5 << -1.0 << 2.5 << -1.0 << 0.0;
    QTest::newRow("negative coordinates") << -3.0 << -4.0 << 0.0 << 0.0 << 5.0;
}

void TestSettingsObject::distance()
{
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(double, x2);
    QFETCH(double, y2);
    QFETCH(double, expected);
    const Coord2 a{x1, y1};
    const Coord2 b{x2, y2};
    QCOMPARE(a.distance(b), expected);
    // Swapping the points must give the same length.
    QCOMPARE(b.distance(a), expected);
}

QTEST_MAIN(TestSettingsObject)
#include "tst_settingsobject.moc"

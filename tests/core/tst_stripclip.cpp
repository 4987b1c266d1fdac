/*
 * Checks StripClip::clipped, which cuts a polygon to the vertical strip between x = 0 and x = 20.
 * Each row pairs an input with the exact expected corner list, so corner order counts. Polygons
 * wholly outside the strip become an empty polygon.
 */
#include "stripclip.h"

#include <QtTest>

class TestStripClip : public QObject
{
    Q_OBJECT
private slots:
    void clipped_data();
    void clipped();
};

void TestStripClip::clipped_data()
{
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<QPolygonF>("expected");

    const QPolygonF square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    QTest::newRow("inside stays") << square << square;
    QTest::newRow("left of the strip goes") << square.translated(-20, 0) << QPolygonF();
    QTest::newRow("right of the strip goes") << square.translated(40, 0) << QPolygonF();
    // Edges crossing x = -5 and x = 30 are cut back to x = 0 and x = 20, with their heights
    // unchanged.
    QTest::newRow("across both edges")
        << QPolygonF({{-5, 0}, {30, 0}, {30, 10}, {-5, 10}})
        << QPolygonF({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    // A step curve: the cut keeps each horizontal edge's height as it is.
    QTest::newRow("steps") << QPolygonF({{-10, 0}, {5, 0}, {5, 7.3}, {25, 7.3}, {25, 100}, {-10, 100}})
                           << QPolygonF({{0, 0}, {5, 0}, {5, 7.3}, {20, 7.3}, {20, 100}, {0, 100}});
    // The edge from (-10,0) to (30,40) rises 1 per unit, so it enters the strip at (0,10) and
    // leaves at (20,30).
    QTest::newRow("slanted edge cut where it crosses")
        << QPolygonF({{-10, 0}, {30, 40}, {-10, 40}}) << QPolygonF({{0, 10}, {20, 30}, {20, 40}, {0, 40}});
}

void TestStripClip::clipped()
{
    QFETCH(QPolygonF, polygon);
    QTEST(StripClip::clipped(polygon, 0, 20), "expected");
}

QTEST_APPLESS_MAIN(TestStripClip)
#include "tst_stripclip.moc"

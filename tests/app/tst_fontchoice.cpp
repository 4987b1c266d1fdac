/*
 * Checks FontChoice::toStore, which decides the font to store from the stored font, the one
 * offered to the font dialog, the one chosen there, and the weights of the faces listed for the
 * chosen family. The fifth field of each font string is the weight: 50 is normal, 75 is bold. A
 * chosen weight is taken where the listed faces let the dialog show the stored weight; otherwise
 * the stored weight is kept.
 */
#include "fontchoice.h"

#include <QtTest>

class TestFontChoice : public QObject
{
    Q_OBJECT
private slots:
    void toStore_data();
    void toStore();
};

void TestFontChoice::toStore_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("chosen");
    // The weights of the faces that the dialog listed for the chosen family.
    QTest::addColumn<QList<int>>("chosenWeights");
    QTest::addColumn<QString>("expected");

    const QString boldAlias = QStringLiteral("Sans Serif,9,-1,5,75,0,0,0,0,0");
    const QString offeredAlias = QStringLiteral("Sans Serif,9,-1,5,50,0,0,0,0,0");
    const QString boldDejaVu = QStringLiteral("DejaVu Sans,9,-1,5,75,0,0,0,0,0");
    // No 75 here, so the dialog could not show bold for this family.
    const QList<int> aliasWeights{50, 50, 50};
    const QList<int> dejaVuWeights{50, 75, 12};

    QTest::newRow("accepted as offered") << boldAlias << offeredAlias << offeredAlias << aliasWeights << boldAlias;
    // Stored weight 75, chosen weight 50 at size 14, no face of weight 75 listed: the stored bold
    // is kept, giving size 14 at weight 75.
    QTest::newRow("only the size, no bold face listed")
        << boldAlias << offeredAlias << "Sans Serif,14,-1,5,50,0,0,0,0,0" << aliasWeights
        << "Sans Serif,14,-1,5,75,0,0,0,0,0";
    // The family changes to one without a bold face, and the stored bold 75 carries over to it.
    QTest::newRow("another family without a bold face")
        << boldDejaVu << boldDejaVu << offeredAlias << aliasWeights << boldAlias;
    QTest::newRow("only the size, bold face listed")
        << boldDejaVu << boldDejaVu << "DejaVu Sans,14,-1,5,75,0,0,0,0,0" << dejaVuWeights
        << "DejaVu Sans,14,-1,5,75,0,0,0,0,0";
    // Bold is listed, so choosing 50 is a real choice and 50 is stored.
    QTest::newRow("bold taken away where the dialog showed it")
        << boldDejaVu << boldDejaVu << "DejaVu Sans,9,-1,5,50,0,0,0,0,0" << dejaVuWeights
        << "DejaVu Sans,9,-1,5,50,0,0,0,0,0";
    // The only face is 75, so the chosen 75 does not count as a choice; the stored normal weight
    // 50 stays.
    QTest::newRow("normal kept where only bold is listed")
        << "DejaVu Sans,9,-1,5,50,0,0,0,0,0" << "DejaVu Sans,9,-1,5,50,0,0,0,0,0" << "Heavy,9,-1,5,75,0,0,0,0,0"
        << QList<int>{75} << "Heavy,9,-1,5,50,0,0,0,0,0";
}

void TestFontChoice::toStore()
{
    QFETCH(QString, stored);
    QFETCH(QString, offered);
    QFETCH(QString, chosen);
    QFETCH(QList<int>, chosenWeights);
    QFETCH(QString, expected);
    // Parses the string form with QFont::fromString. The result is compared through toString, so
    // every field is checked.
    const auto font = [](const QString& text) {
        QFont parsed;
        parsed.fromString(text);
        return parsed;
    };
    QCOMPARE(FontChoice::toStore(font(stored), font(offered), font(chosen), chosenWeights).toString(), expected);
}

QTEST_MAIN(TestFontChoice)
#include "tst_fontchoice.moc"

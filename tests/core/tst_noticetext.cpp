#include "noticetext.h"

#include <QtTest>

namespace {

const QString cutNote = QStringLiteral("\u2026\n[cut short; the traffic monitor has the whole text]");

QString lines(int count)
{
    QStringList list;
    for (int line = 0; line < count; ++line)
        list << QString::number(line);
    return list.join(QLatin1Char('\n'));
}

} // namespace

class TestNoticeText : public QObject
{
    Q_OBJECT
private slots:
    void forBox_data();
    void forBox();
};

void TestNoticeText::forBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const int chars = NoticeText::maxChars;
    const int breaks = NoticeText::maxLines;
    const QString full(chars, QLatin1Char('x'));
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("short") << "System error\nboom" << "System error\nboom";
    QTest::newRow("exactly the longest kept") << full << full;
    QTest::newRow("one character too long") << full + "y" << full + cutNote;
    QTest::newRow("megabytes") << QString(20 * 1024 * 1024, QLatin1Char('z')) << QString(chars, QLatin1Char('z')) + cutNote;
    QTest::newRow("all lines kept") << lines(breaks) << lines(breaks);
    QTest::newRow("one line too many") << lines(breaks + 1) << lines(breaks) + cutNote;
    QTest::newRow("many empty lines") << QString(100000, QLatin1Char('\n')) << QString(breaks - 1, QLatin1Char('\n')) + cutNote;
    // A character outside the basic plane that straddles the limit is left out whole.
    const QString wide = QString(chars - 1, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x92\xA1") + "tail";
    QTest::newRow("pair at the limit") << wide << QString(chars - 1, QLatin1Char('x')) + cutNote;
}

void TestNoticeText::forBox()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(NoticeText::forBox(text), shown);
}

QTEST_MAIN(TestNoticeText)
#include "tst_noticetext.moc"

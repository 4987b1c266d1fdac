/*
 * Checks NoticeText::forBox. It returns short text as it is; otherwise it keeps a head of at most
 * maxChars characters and maxLines lines, followed by an ellipsis and a note giving the whole
 * length. It also checks that the note comes from the installed translation.
 */
#include "noticetext.h"
#include "testpaths.h"

#include <QTranslator>
#include <QtTest>

namespace {

// The expected tail after a cut: ellipsis, line break, and the input's length in characters.
QString cutNote(int characters)
{
    return QStringLiteral("\u2026\n[cut short; the whole text has %1 characters]").arg(characters);
}

// count lines holding their own numbers, so count − 1 line feeds.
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
    void noteIsTranslated();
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
    QTest::newRow("one character too long") << full + "y" << full + cutNote(chars + 1);
    QTest::newRow("megabytes") << QString(20 * 1024 * 1024, QLatin1Char('z'))
                               << QString(chars, QLatin1Char('z')) + cutNote(20 * 1024 * 1024);
    QTest::newRow("all lines kept") << lines(breaks) << lines(breaks);
    // One line over keeps exactly maxLines lines, without the line feed that led into the extra
    // one.
    QTest::newRow("one line too many") << lines(breaks + 1) << lines(breaks) + cutNote(lines(breaks + 1).size());
    // Empty lines keep only maxLines − 1 line feeds, while the note still counts all 100000.
    QTest::newRow("many empty lines") << QString(100000, QLatin1Char('\n'))
                                      << QString(breaks - 1, QLatin1Char('\n')) + cutNote(100000);
    // A character outside the basic plane that straddles the limit is left out whole, and
    // counts as one.
    const QString wide = QString(chars - 1, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x92\xA1") + "tail";
    QTest::newRow("pair at the limit") << wide << QString(chars - 1, QLatin1Char('x')) + cutNote(chars + 4);
}

void TestNoticeText::forBox()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(NoticeText::forBox(text), shown);
}

void TestNoticeText::noteIsTranslated()
{
    QTranslator german;
    QVERIFY(german.load(TestPaths::runDir() + QStringLiteral("/veltozem2_de_DE.qm")));
    QCoreApplication::installTranslator(&german);
    const QString shown = NoticeText::forBox(QString(NoticeText::maxChars + 5, QLatin1Char('x')));
    // The translator goes again right after the call, so only this forBox sees it.
    QCoreApplication::removeTranslator(&german);
    const QString note = QStringLiteral("\u2026\n[gekürzt; der ganze Text hat %1 Zeichen]").arg(NoticeText::maxChars + 5);
    // On failure the message shows the last 60 characters returned.
    QVERIFY2(shown.endsWith(note), qPrintable(shown.right(60)));
}

QTEST_GUILESS_MAIN(TestNoticeText)
#include "tst_noticetext.moc"

/*
 * Checks both directions of ControlSource's mapping. modeOfAnswer turns a three-letter answer into
 * an NCBModeBase mode, and letterOf turns a mode back into the middle letter of that answer. An
 * answer that does not match exactly gives -1, and a mode outside the listed ones gives an empty
 * string.
 */
#include "controlsource.h"
#include "ncbmode.h"

#include <QtTest>

class TestControlSource : public QObject
{
    Q_OBJECT
private slots:
    void bothWays_data();
    void bothWays();
    void otherAnswersNameNoMode_data();
    void otherAnswersNameNoMode();
    void modeOutsideRangeHasNoLetter_data();
    void modeOutsideRangeHasNoLetter();
};

void TestControlSource::bothWays_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("letter");

    // Each row pairs a mode with the answer that names it and with that answer's middle letter,
    // for example Scenario with ASC and S.
    QTest::newRow("Automatic") << int(NCBModeBase::Automatic) << "ABC" << "B";
    QTest::newRow("Scenario") << int(NCBModeBase::Scenario) << "ASC" << "S";
    QTest::newRow("Remote Control") << int(NCBModeBase::RemoteControl) << "AKC" << "K";
    QTest::newRow("Movement Detection") << int(NCBModeBase::MovementDetection) << "AMC" << "M";
}

void TestControlSource::bothWays()
{
    QFETCH(int, mode);
    QFETCH(QString, answer);
    QFETCH(QString, letter);
    // Both directions are checked on the same row, so a mode's answer and its letter cannot drift
    // apart unnoticed.
    QCOMPARE(ControlSource::modeOfAnswer(answer), mode);
    QCOMPARE(ControlSource::letterOf(mode), letter);
}

void TestControlSource::otherAnswersNameNoMode_data()
{
    QTest::addColumn<QString>("answer");

    // The match is exact: a changed case, a lone letter, an empty answer, a trailing blank or an
    // unknown middle letter each give -1.
    QTest::newRow("lower case") << "abc";
    QTest::newRow("mixed case") << "AkC";
    QTest::newRow("a set letter") << "K";
    QTest::newRow("empty") << "";
    QTest::newRow("trailing blank") << "ASC ";
    QTest::newRow("unknown source") << "AXC";
}

void TestControlSource::otherAnswersNameNoMode()
{
    QFETCH(QString, answer);
    QCOMPARE(ControlSource::modeOfAnswer(answer), -1);
}

void TestControlSource::modeOutsideRangeHasNoLetter_data()
{
    QTest::addColumn<int>("mode");

    // Values around the listed modes, including -1 (the value modeOfAnswer gives for no mode),
    // must give an empty QString rather than a letter.
    QTest::newRow("-1") << -1;
    QTest::newRow("4") << 4;
    QTest::newRow("7") << 7;
}

void TestControlSource::modeOutsideRangeHasNoLetter()
{
    QFETCH(int, mode);
    QCOMPARE(ControlSource::letterOf(mode), QString());
}

QTEST_APPLESS_MAIN(TestControlSource)
#include "tst_controlsource.moc"

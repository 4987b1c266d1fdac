/*
 * Checks how Error::text turns an error code and an optional detail into a message, and that
 * Error::showError shows that message in one critical box. The rows probe the table's borders
 * (4096 to 4108, with a gap at 4102), negative codes read by their magnitude, and the int
 * extremes.
 */
#include "error.h"
#include "modalanswerer.h"

#include <QtTest>

#include <climits>

class TestError : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void showErrorShowsCriticalBox();
};

void TestError::text_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("expected");

    // A negative code uses the table text for its magnitude, so -4097 is looked up as 4097.
    QTest::newRow("negative code, no detail") << -4097 << QString() << "Invalid channel number";
    QTest::newRow("detail on its own line") << 4104 << "boom" << "Not connected\nboom";
    QTest::newRow("unknown positive") << 5000 << QString() << "Error number 5000";
    QTest::newRow("unknown negative") << -5000 << QString() << "Error number 5000";
    QTest::newRow("just below the table") << 4095 << QString() << "Error number 4095";
    QTest::newRow("just above the table") << 4109 << QString() << "Error number 4109";
    QTest::newRow("gap in the table") << 4102 << QString() << "Error number 4102";
    // Zero has its own text, and a non-empty detail follows on a new line; the empty detail two
    // rows down adds no newline.
    QTest::newRow("zero with detail") << 0 << "boom" << "Unknown error\nboom";
    QTest::newRow("empty detail adds nothing") << 4096 << "" << "System error";
    QTest::newRow("two codes share a text") << 4106 << QString() << "Send failed";
    // The magnitude of INT_MIN, 2147483648, is one more than INT_MAX, so the message must show it
    // without int overflow.
    QTest::newRow("most negative int") << INT_MIN << QString() << "Error number 2147483648";
    QTest::newRow("largest int") << INT_MAX << QString() << "Error number 2147483647";
    QTest::newRow("last table entry") << -4108 << "x" << "Job canceled\nx";
}

void TestError::text()
{
    QFETCH(int, code);
    QFETCH(QString, detail);
    QFETCH(QString, expected);
    QCOMPARE(Error::text(code, detail), expected);
}

void TestError::showErrorShowsCriticalBox()
{
    // The answerer catches the modal box, so nothing blocks and its title, text and icon can be
    // checked.
    ModalAnswerer answerer;
    Error::showError(nullptr, Error::text(4104, QString()));
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Information"));
    QCOMPARE(answerer.seen().first().text, QStringLiteral("Not connected"));
    QCOMPARE(answerer.seen().first().icon, QMessageBox::Critical);
}

QTEST_MAIN(TestError)
#include "tst_error.moc"

/*
 * Checks the About dialog's title, the start and version line of its text and that its picture is
 * set, then that exec() ends Accepted through OK and Rejected through Escape. runModal presses
 * inside the dialog's own event loop, so exec() returns without blocking the test.
 */
#include "about.h"
#include "modaldriver.h"

#include <QLabel>
#include <QTextBrowser>
#include <QtTest>

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void showsTitleAndVersion();
    void closes_data();
    void closes();
};

void TestAbout::showsTitleAndVersion()
{
    About about(nullptr);
    QCOMPARE(about.windowTitle(), QStringLiteral("About ZEM"));
    const QString text = about.findChild<QTextBrowser*>(QStringLiteral("textBrowser"))->toPlainText();
    QVERIFY2(text.startsWith(QStringLiteral("Long Range Radio Network Editor")), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Version:\\s+1\\.1\\.0"))), qPrintable(text));
    QVERIFY(!about.findChild<QLabel*>(QStringLiteral("label"))->pixmap(Qt::ReturnByValue).isNull());
}

void TestAbout::closes_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("result");

    QTest::newRow("OK") << false << int(QDialog::Accepted);
    QTest::newRow("Escape") << true << int(QDialog::Rejected);
}

void TestAbout::closes()
{
    QFETCH(bool, escape);
    QFETCH(int, result);

    About about(nullptr);
    about.setModal(true);
    const auto press = [&about, escape] {
        if (escape)
            QTest::keyClick(&about, Qt::Key_Escape);
        else
            QTest::mouseClick(dialogButton(about, QDialogButtonBox::Ok), Qt::LeftButton);
        // Where the key or click left the dialog open, done(-1) ends exec() with a result neither
        // row expects, so the comparison fails instead of hanging.
        if (about.isVisible())
            about.done(-1);
    };
    QCOMPARE(runModal(about, [] {}, press, [&about] { return about.exec(); }), result);
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"

/*
 * Checks that Error::showError, given the text for code 4104, opens one box caught by a
 * ModalAnswerer, titled Information, with a critical icon and the text Not connected.
 */
#include "error.h"
#include "modalanswerer.h"

#include <QtTest>

class TestErrorBox : public QObject
{
    Q_OBJECT
private slots:
    void showErrorShowsCriticalBox();
};

void TestErrorBox::showErrorShowsCriticalBox()
{
    ModalAnswerer answerer;
    Error::showError(nullptr, Error::text(4104, QString()));
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Information"));
    QCOMPARE(answerer.seen().first().text, QStringLiteral("Not connected"));
    QCOMPARE(answerer.seen().first().icon, QMessageBox::Critical);
}

QTEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"

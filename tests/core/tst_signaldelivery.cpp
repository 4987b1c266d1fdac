// The check that every test program links: an event loop about to wait beneath a marked signal
// ends the program with a failure that names the signal; allowed, or after the signal, it runs.
#include "loopbeneathsignalcheck.h"
#include "signaldelivery.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const char childArgument[] = "--loop-child";
const QString signalName = QStringLiteral("Test::signal");

// The child: one event loop that waits for a timer, beneath the mark or after it.
int runLoop(int argc, char* argv[], const QByteArray& where)
{
    QCoreApplication application(argc, argv);
    const QByteArray name = signalName.toUtf8();
    auto delivery = std::make_unique<SignalDelivery>(name.constData());
    std::unique_ptr<LoopBeneathSignalAllowed> allowed;
    if (where == "allowed")
        allowed = std::make_unique<LoopBeneathSignalAllowed>();
    else if (where == "after")
        delivery.reset();
    QTimer::singleShot(50, &application, &QCoreApplication::quit);
    return application.exec();
}

} // namespace

class TestSignalDelivery : public QObject
{
    Q_OBJECT

private slots:
    void loopEndsTheProgramBeneathASignal_data();
    void loopEndsTheProgramBeneathASignal();
};

void TestSignalDelivery::loopEndsTheProgramBeneathASignal_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("fails");
    QTest::newRow("beneath the signal") << "beneath" << true;
    QTest::newRow("beneath the signal, allowed") << "allowed" << false;
    QTest::newRow("after the signal") << "after" << false;
}

void TestSignalDelivery::loopEndsTheProgramBeneathASignal()
{
    QFETCH(QString, where);
    QFETCH(bool, fails);
    // An aborted child may leave a core file where it runs.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess child;
    child.setWorkingDirectory(folder.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(childArgument), where});
    QVERIFY(child.waitForFinished(20000));
    const QString output = QString::fromUtf8(child.readAll());
    const bool failed = child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0;
    QVERIFY2(failed == fails, qPrintable(output));
    QCOMPARE(output.contains("An event loop waits beneath the delivery of " + signalName), fails);
}

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], childArgument) == 0)
        return runLoop(argc, argv, argv[2]);
    QCoreApplication application(argc, argv);
    TestSignalDelivery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_signaldelivery.moc"

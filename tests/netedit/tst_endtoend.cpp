// Across the suite: a network built and saved in the editor is what the simulating driver serves
// and what the main program's tool bar shows.
#include "editorfixture.h"
#include "messageboxanswerer.h"
#include "networkportpropertiesdialog.h"
#include "newnetworkdevicewizard.h"
#include "newnetworkportwizard.h"
#include "testpaths.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>

namespace {

const int waitMs = 30000;

void addPortByWizard(MainWindow& window, const QString& name, const QString& masterId)
{
    onNextDialog<NewNetworkPortWizard>([=](NewNetworkPortWizard* wizard) {
        QTest::keyClicks(wizard->findChild<QLineEdit*>("portNameEdit"), name);
        wizard->next();
        wizard->findChild<QRadioButton*>("lrrButton")->setChecked(true);
        QTest::keyClicks(wizard->findChild<QLineEdit*>("masterIdEdit"), masterId);
        wizard->next();
        wizard->accept();
    });
    actionOf(window, "actionAdd_Port")->trigger();
}

void addDeviceByWizard(MainWindow& window, const QString& submasterId)
{
    onNextDialog<NewNetworkDeviceWizard>([=](NewNetworkDeviceWizard* wizard) {
        QTest::keyClicks(wizard->findChild<QLineEdit*>("submasterIdEdit"), submasterId);
        wizard->next();
        wizard->accept();
    });
    press(window, "addButton");
}

// Edits the selected port into a radio network, leaving its values as the dialog shows them.
void makeRadioNetworkInDialog(MainWindow& window)
{
    onNextDialog<NetworkPortPropertiesDialog>([](NetworkPortPropertiesDialog* dialog) {
        dialog->findChild<QRadioButton*>("lrrRadioButton")->setChecked(true);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    press(window, "editButton");
}

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// The controllers the simulator announces, as "port address", until its set-up is done.
QStringList simulatedControllers()
{
    QProcess simulator;
    simulator.setProgram(TestPaths::simulator());
    simulator.setWorkingDirectory(TestPaths::runDir());
    simulator.setProcessEnvironment(childEnvironment());
    simulator.start();
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (!(output += simulator.readAllStandardOutput()).contains("init_done") && waited.elapsed() < waitMs)
        simulator.waitForReadyRead(1000);
    simulator.closeWriteChannel();
    simulator.waitForFinished(waitMs);

    QStringList ports;
    QStringList controllers;
    for (const QByteArray& frame : output.split('\0')) {
        const QJsonObject info = QJsonDocument::fromJson(frame).object().value("info").toObject();
        const QString event = info.value("event").toString();
        if (event == QLatin1String("channels")) {
            for (const QJsonValue& channel : info.value("data").toArray())
                ports << channel.toObject().value("port").toObject().value("name").toString();
        } else if (event == QLatin1String("connect_indication")) {
            const QJsonObject data = info.value("data").toObject();
            const QJsonArray ip = data.value("ip").toArray();
            controllers << QStringLiteral("%1 %2.%3")
                               .arg(ports.value(data.value("ch").toInt()))
                               .arg(ip.at(0).toInt())
                               .arg(ip.at(1).toInt());
        }
    }
    return controllers;
}

QString mainProgramToolBar()
{
    QProcess probe;
    probe.setProgram(TestPaths::toolBarProbe());
    probe.setWorkingDirectory(TestPaths::runDir());
    probe.setProcessEnvironment(childEnvironment());
    probe.start();
    if (!probe.waitForFinished(2 * waitMs) || probe.exitCode() != 0)
        return QString::fromLocal8Bit(probe.readAllStandardError());
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void savedNetworkReachesDriverAndMainProgram();
    void portMadeRadioNetworkInDialogReachesDriverAndMainProgram();
};

void TestEndToEnd::savedNetworkReachesDriverAndMainProgram()
{
    EditorFixture fixture;
    MainWindow& window = fixture.open();
    {
        // The first start offers the default network: the direct port "auto".
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        QVERIFY(window.load());
    }
    window.show();
    addPortByWizard(window, QStringLiteral("COM3"), QStringLiteral("5"));
    select(window, QStringLiteral("COM3"));
    for (const char* id : {"1", "2", "3"})
        addDeviceByWizard(window, QLatin1String(id));
    press(window, "okButton");
    QVERIFY(!window.isVisible());
    QVERIFY(fixture.network().contains("\"COM3\""));

    QCOMPARE(simulatedControllers(), (QStringList{"auto 1.1", "COM3 5.1", "COM3 5.2", "COM3 5.3"}));
    QCOMPARE(mainProgramToolBar(), QStringLiteral("1.1 5.1 5.2 5.3"));
}

// A port of this computer starts not used with master identifier 0, which the dialog shows as 1.
void TestEndToEnd::portMadeRadioNetworkInDialogReachesDriverAndMainProgram()
{
    EditorFixture fixture;
    MainWindow& window = fixture.open(oneAdapter);
    {
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        QVERIFY(window.load());
    }
    window.show();
    select(window, QStringLiteral("COM5"));
    makeRadioNetworkInDialog(window);
    QCOMPARE(portNamed(window, QStringLiteral("COM5"))->text(1), QStringLiteral("LRR ID: 1, retries: 5, delay: 5000"));
    for (const char* id : {"1", "2"})
        addDeviceByWizard(window, QLatin1String(id));
    press(window, "okButton");
    QVERIFY(!window.isVisible());
    QVERIFY(fixture.network().contains("\"master_id\": 1,"));

    QCOMPARE(simulatedControllers(), (QStringList{"COM5 1.1", "COM5 1.2"}));
    QCOMPARE(mainProgramToolBar(), QStringLiteral("1.1 1.2"));
}

int main(int argc, char* argv[])
{
    // The file lists the ports in the tree's order, which follows the locale's collation.
    qputenv("LC_ALL", "en_US.UTF-8");
    QApplication application(argc, argv);
    TestEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endtoend.moc"

// Across the suite: a network built and saved in the editor is what the simulating driver serves
// and what the main program's tool bar shows.
#include "editorfixture.h"
#include "editorsteps.h"
#include "modalanswerer.h"
#include "simulatorrun.h"

#include <QtTest>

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
        ModalAnswerer answerer(QMessageBox::Yes);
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
        ModalAnswerer answerer(QMessageBox::Yes);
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

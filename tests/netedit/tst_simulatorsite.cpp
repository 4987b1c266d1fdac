// The network file that the simulator writes for its built-in site is the editor's own: read
// into the editor, it is written back byte for byte.
#include "editorfixture.h"
#include "messageboxanswerer.h"
#include "testpaths.h"

#include <QProcess>
#include <QtTest>

namespace {

const int waitMs = 30000;

} // namespace

class TestSimulatorSite : public QObject
{
    Q_OBJECT

private slots:
    void editorWritesTheSimulatorsFileAgain();
};

void TestSimulatorSite::editorWritesTheSimulatorsFileAgain()
{
    EditorFixture fixture;
    QProcess simulator;
    simulator.start(TestPaths::simulator(), {});
    QVERIFY(simulator.waitForStarted(waitMs));
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.network().isEmpty(), waitMs);
    simulator.closeWriteChannel();
    QVERIFY(simulator.waitForFinished(waitMs));

    // Adapters on both ports, so that the tree holds the file's ports alone.
    MainWindow& window = fixture.open({{"COM1", "CP210x"}, {"COM2", "CP210x"}});
    MessageBoxAnswerer answerer;
    QVERIFY(window.load());
    QCOMPARE(answerer.count(), 0);
    const QString copy = fixture.path(QStringLiteral("copy.net"));
    QVERIFY(window.save(copy.toStdString()));
    QCOMPARE(EditorFixture::readFrom(copy), fixture.network());
}

QTEST_MAIN(TestSimulatorSite)
#include "tst_simulatorsite.moc"

// The program started from a folder other than its own. This test copies itself, with links to
// the run directory's templates, translations and simulator, into a folder of its own and runs
// that copy from yet another folder; the copy runs the real start-up passes and answers the
// first-start wizard, so the whole first start, connection and translation are exercised.
#include "filecontent.h"
#include "programaschild.h"
#include "testpaths.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWizard>
#include <QtTest>

#include <cstdio>

namespace {

const int waitMs = 60000;

// In the copy: answers the wizard (street lamps, German, simulation), then reports the toast of
// the connection and the window's texts on standard output and ends the program.
class ProgramUser : public QObject
{
public:
    explicit ProgramUser(QObject* parent)
        : QObject(parent)
    {
        connect(&timer, &QTimer::timeout, this, &ProgramUser::poll);
        timer.start(20);
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* wizard = qobject_cast<QWizard*>(modal))
            answer(*wizard);
        else if (auto* box = qobject_cast<QMessageBox*>(modal))
            report(*box);
    }

    void answer(QWizard& wizard)
    {
        const QStringList choices{"Street lamps", "German", "NCB Simulation"};
        const QList<int> pages = wizard.pageIds();
        for (int i = 0; i < choices.size(); ++i) {
            auto* combo = wizard.page(pages.at(i + 1))->findChild<QComboBox*>();
            combo->setCurrentIndex(combo->findText(choices.at(i)));
        }
        wizard.accept();
    }

    void report(QMessageBox& box)
    {
        std::printf("box: %s | %s\n", qUtf8Printable(box.windowTitle()), qUtf8Printable(box.text()));
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* status = widget->findChild<QLabel*>(QStringLiteral("statusLabel")))
                std::printf("status: %s\n", qUtf8Printable(status->text()));
            if (auto* connect = widget->findChild<QAction*>(QStringLiteral("actionConnectDriver")))
                std::printf("connect entry: %s\n", qUtf8Printable(connect->text()));
        }
        std::fflush(stdout);
        timer.stop();
        QCoreApplication::exit(0);
    }

    QTimer timer;
};

void onApplicationBuilt()
{
    new ProgramUser(QCoreApplication::instance());
}

QString selfPath;

} // namespace

class TestProgramFolder : public QObject
{
    Q_OBJECT
private slots:
    void firstStartFromAnotherFolder();
};

void TestProgramFolder::firstStartFromAnotherFolder()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir root(home.path());
    QVERIFY(root.mkpath("program") && root.mkpath("elsewhere") && root.mkpath("data") && root.mkpath("config"));
    const QString programDir = root.filePath("program");
    const QString copy = ProgramAsChild::copyInto(
        selfPath, programDir, {"templates", "VeltoMOC.exe", "veltozem2_de_DE.qm", "veltozem2_en_US.qm"});
    QVERIFY(!copy.isEmpty());
    // A driver of the same name in the starting folder must never run.
    const QString marker = root.filePath("planted-driver-ran");
    const QString planted = root.filePath("elsewhere/VeltoMOC.exe");
    writeFile(planted, ("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
    QFile::setPermissions(planted, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", root.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", root.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_LOGGING_RULES", "*.debug=false");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(root.filePath("elsewhere"));
    program.start(copy, {ProgramAsChild::argument});
    QVERIFY(program.waitForStarted(waitMs));
    const bool ended = program.waitForFinished(waitMs);
    if (!ended)
        program.kill();
    QVERIFY(ended);
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(program.exitCode(), 0);

    QTranslator german;
    QVERIFY(german.load(TestPaths::runDir() + "/veltozem2_de_DE.qm"));
    const QString connected = german.translate("MainWindow", "Connection established");
    QVERIFY(!connected.isEmpty());
    const QString expected = QStringLiteral("box: %1 | %2VeltoMOC 1.0 [1.1,2.2,2.3,2.4]\n")
                                 .arg(connected, german.translate("MainWindow", "Connected to "));
    QVERIFY2(output.startsWith(expected), qPrintable(output));
    QVERIFY2(output.contains("connect entry: " + german.translate("MainWindow", "Disconnect Driver")), qPrintable(output));

    // The first start took the street template and stored the choices in the data directory.
    QFile genFile(root.filePath("data/veltozem2/gen.cnf"));
    QVERIFY(genFile.open(QIODevice::ReadOnly));
    const QJsonObject gen = QJsonDocument::fromJson(genFile.readAll()).object();
    QCOMPARE(gen.value("driver").toString(), QStringLiteral("./VeltoMOC.exe"));
    QCOMPARE(gen.value("language").toString(), QStringLiteral("de"));
    QVERIFY(gen.value("picture").toString().startsWith("./templates/streets/"));
    QVERIFY(QFile::exists(root.filePath("data/veltozem2/all.cnf")));
    QVERIFY(!QFile::exists(marker));
}

int main(int argc, char* argv[])
{
    if (ProgramAsChild::requested(argc, argv))
        return ProgramAsChild::run(argv[0], onApplicationBuilt);
    selfPath = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    QCoreApplication application(argc, argv);
    TestProgramFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programfolder.moc"

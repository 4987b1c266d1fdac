// `cmake --install` into an empty folder: the tree holds the run directory of the build, and the
// main program started there from another folder runs the simulator beside it and ends cleanly.
#include "filecontent.h"
#include "testpaths.h"
#include "timedwait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const int waitMs = 60000;

// The files below the folder, as paths relative to it, sorted.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The programs that the process started, by the files they run.
QStringList childPrograms(qint64 pid)
{
    QStringList programs;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArrayList children = fileBytes(tasks + '/' + task + "/children").simplified().split(' ');
        for (const QByteArray& child : children) {
            const QFileInfo program(QStringLiteral("/proc/%1/exe").arg(QString::fromLatin1(child)));
            if (!child.isEmpty())
                programs << program.canonicalFilePath();
        }
    }
    return programs;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void treeHoldsTheRunDirectory();
    void programStartsWithTheSimulatorBesideIt();

private:
    QTemporaryDir root;
    QString runDir;
};

void TestInstall::initTestCase()
{
    QVERIFY(root.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(TestPaths::cmake(), {"--install", TestPaths::buildDir(), "--prefix", root.filePath("prefix")});
    QVERIFY(install.waitForFinished(waitMs));
    const bool installed = install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    QVERIFY2(installed, install.readAll().constData());
    runDir = root.filePath("prefix/" VELTO_INSTALL_RUN_DIR);
}

void TestInstall::treeHoldsTheRunDirectory()
{
    const QStringList built = filesBelow(TestPaths::runDir());
    QCOMPARE(filesBelow(root.filePath("prefix")),
             QStringList(built).replaceInStrings(QRegularExpression("^"), VELTO_INSTALL_RUN_DIR "/"));
    for (const QString& file : built) {
        const QFileInfo original(TestPaths::runDir() + '/' + file);
        const QFileInfo installed(runDir + '/' + file);
        if (original.isExecutable())
            QVERIFY2(installed.isExecutable(), qPrintable(file));
        else
            QVERIFY2(fileBytes(installed.filePath()) == fileBytes(original.filePath()), qPrintable(file));
    }
}

void TestInstall::programStartsWithTheSimulatorBesideIt()
{
    const QDir work(root.filePath("work"));
    for (const char* folder : {"home", "config", "runtime", "data/veltozem2", "elsewhere"})
        QVERIFY(work.mkpath(folder));
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QVERIFY(QFile::setPermissions(work.filePath("runtime"), ownerOnly));
    // Settings of a site made before, in German: no first-start wizard.
    for (const char* name : {"gui.cnf", "ncb.cnf"})
        QVERIFY(QFile::copy(runDir + "/templates/streets/" + name, work.filePath("data/veltozem2/") + name));
    writeFile(work.filePath("data/veltozem2/gen.cnf"),
              fileBytes(runDir + "/templates/streets/gen.cnf").replace("\"en\"", "\"de\""));
    writeFile(work.filePath("data/veltozem2/all.cnf"), "{\n    \"timestamp\": \"1\"\n}\n");
    // A driver of the same name in the starting folder must never run.
    const QString marker = work.filePath("planted-driver-ran");
    const QString planted = work.filePath("elsewhere/VeltoMOC.exe");
    writeFile(planted, ("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
    QVERIFY(QFile::setPermissions(planted, ownerOnly));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", work.filePath("home"));
    environment.insert("XDG_DATA_HOME", work.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", work.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", work.filePath("runtime"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The program's own debug lines say when a translation does not load.
    environment.insert("QT_LOGGING_RULES", "*.debug=false;default.debug=true");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(work.filePath("elsewhere"));
    program.start(runDir + "/veltozem2", QStringList());
    QVERIFY(program.waitForStarted(waitMs));

    const QString simulator = QFileInfo(runDir + "/VeltoMOC.exe").canonicalFilePath();
    TIMED_VERIFY2(childPrograms(program.processId()).contains(simulator), "the simulator did not start", waitMs);
    // The simulator writes its network where the editor keeps it, once it runs.
    TIMED_VERIFY2(QFile::exists(work.filePath("data/veltoncb/config.net")), "the simulator wrote no network", waitMs);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(waitMs));
    const QByteArray log = program.readAllStandardError();
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, log.constData());
    QVERIFY2(log.contains("Start using language de") && !log.contains("Unable to load"), log.constData());
    QVERIFY(!QFile::exists(marker));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"

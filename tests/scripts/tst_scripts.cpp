// The repository's scripts, run on a copy of themselves with stand-ins for the tools they call
// (cmake, ctest, the package query, the fuzzing, the program): what they ask for and how they end.
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const int waitMs = 60000;

const char ctestSummary[] = "100% tests passed, 0 tests failed out of 1\n"
                            "\n"
                            "Total Test time (real) =   1.00 sec\n";

void writeProgram(const QString& path, const QByteArray& script)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script);
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A copy of the scripts in a repository of their own, whose tools write each call to calls.txt.
class ScriptTree
{
public:
    ScriptTree()
    {
        for (const char* name : {"build.sh", "install-deps.sh", "run.sh", "test.sh"}) {
            QDir().mkpath(dir.filePath("scripts"));
            QVERIFY(QFile::copy(TestPaths::sourceDir() + "/scripts/" + name, dir.filePath(QString("scripts/") + name)));
        }
        const QByteArray log = "echo \"$(basename \"$0\") $*\" >> \"" + dir.filePath("calls.txt").toUtf8() + "\"\n";
        writeProgram(dir.filePath("tools/cmake"), log);
        writeProgram(dir.filePath("tools/dpkg-query"), "echo 'install ok installed'\n");
        writeProgram(dir.filePath("tools/ctest"), log + "echo 'test output'\ncat <<'END'\n" + ctestSummary + "END\nexit \"$CTEST_STATUS\"\n");
        writeProgram(dir.filePath("scripts/fuzz.sh"), log + "echo 'fuzz output'\nexit \"$FUZZ_STATUS\"\n");
        writeProgram(dir.filePath("build/bin/veltozem2"), log);
    }

    // Runs the script; false when it did not end in time.
    bool run(const QString& script, const QStringList& arguments, int ctestStatus = 0, int fuzzStatus = 0)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", dir.filePath("tools") + ":" + environment.value("PATH"));
        environment.insert("CTEST_STATUS", QString::number(ctestStatus));
        environment.insert("FUZZ_STATUS", QString::number(fuzzStatus));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("bash", QStringList{dir.filePath("scripts/" + script)} + arguments);
        return process.waitForFinished(waitMs);
    }

    QStringList calls() const
    {
        QFile file(dir.filePath("calls.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        text.chop(1);
        return text.split('\n');
    }

    QTemporaryDir dir;
    QProcess process;
};

} // namespace

class TestScripts : public QObject
{
    Q_OBJECT

private slots:
    void runBuildsOnlyThePrograms();
    void testEndsWithSummaryAndFailsOnEither_data();
    void testEndsWithSummaryAndFailsOnEither();
};

void TestScripts::runBuildsOnlyThePrograms()
{
    ScriptTree tree;
    QVERIFY(tree.run("run.sh", {"-l", "de"}));
    QCOMPARE(tree.process.exitCode(), 0);
    const QStringList calls = tree.calls();
    QCOMPARE(calls.size(), 3);
    QVERIFY2(calls.at(0).startsWith("cmake -S . -B build"), qPrintable(calls.at(0)));
    QVERIFY2(calls.at(1).startsWith("cmake --build build --target programs "), qPrintable(calls.at(1)));
    QCOMPARE(calls.at(2), QString("veltozem2 -l de"));
}

void TestScripts::testEndsWithSummaryAndFailsOnEither_data()
{
    QTest::addColumn<int>("ctestStatus");
    QTest::addColumn<int>("fuzzStatus");

    QTest::newRow("both pass") << 0 << 0;
    QTest::newRow("a test fails") << 8 << 0;
    QTest::newRow("fuzzing fails") << 0 << 1;
    QTest::newRow("both fail") << 8 << 1;
}

void TestScripts::testEndsWithSummaryAndFailsOnEither()
{
    QFETCH(int, ctestStatus);
    QFETCH(int, fuzzStatus);

    ScriptTree tree;
    QVERIFY(tree.run("test.sh", {}, ctestStatus, fuzzStatus));
    QCOMPARE(tree.process.exitCode() != 0, ctestStatus != 0 || fuzzStatus != 0);
    const QString output = QString::fromUtf8(tree.process.readAll());
    QVERIFY2(output.contains("test output") && output.contains("fuzz output"), qPrintable(output));
    QVERIFY2(output.endsWith(ctestSummary), qPrintable(output));
    QVERIFY(tree.calls().contains("fuzz.sh "));
}

QTEST_MAIN(TestScripts)
#include "tst_scripts.moc"

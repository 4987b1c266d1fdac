// The repository's scripts, run on a copy of themselves with stand-ins for the tools they call
// (cmake, ctest, the package query and installer, sudo, the fuzzing, the program): what they
// ask for and how they end.
#include "filecontent.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Upper bound for one script run; past it waitForFinished returns false, and run() hands that on
// to the test's QVERIFY.
const int waitMs = 60000;

const char ctestSummary[] = "100% tests passed, 0 tests failed out of 1\n"
                            "\n"
                            "Total Test time (real) =   1.00 sec\n";

// Only the owner may read, write and run the stub. A failing QVERIFY here only returns from this
// helper, so the caller carries on.
void writeProgram(const QString& path, const QByteArray& script)
{
    writeFile(path, "#!/bin/sh\n" + script);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A copy of the scripts in a repository of their own, whose tools write each call to calls.txt.
class ScriptTree
{
public:
    // Each stub that carries the log line appends its base name and arguments to calls.txt as one
    // line, so calls() lists the calls in the order they happened, for example "cmake --build
    // build --target programs ...".
    ScriptTree()
    {
        for (const char* name : {"build.sh", "install-deps.sh", "run.sh", "test.sh"}) {
            QDir().mkpath(dir.filePath("scripts"));
            QVERIFY(QFile::copy(TestPaths::sourceDir() + "/scripts/" + name, dir.filePath(QString("scripts/") + name)));
        }
        // The absolute path of calls.txt is written into each stub's text, so the stubs log to the
        // same file whatever directory the script moves to.
        const QByteArray log = "echo \"$(basename \"$0\") $*\" >> \"" + dir.filePath("calls.txt").toUtf8() + "\"\n";
        writeProgram(dir.filePath("tools/cmake"), log);
        // dpkg-query -W -f=${Status} <package>
        writeProgram(dir.filePath("tools/dpkg-query"), "[ \"$3\" = \"$MISSING_PACKAGE\" ] || echo 'install ok installed'\n");
        writeProgram(dir.filePath("tools/apt-get"), log);
        // sudo logs and then execs its arguments, so the wrapped apt-get logs as well: one install
        // as non-root gives "sudo apt-get ..." followed by "apt-get ...".
        writeProgram(dir.filePath("tools/sudo"), log + "exec \"$@\"\n");
        // The sanitized run of the lost-link tables has a status of its own.
        writeProgram(dir.filePath("tools/ctest"), log + "case \"$*\" in *build-sanitize*) status=$SANITIZED_STATUS ;; "
                                                        "*) status=$CTEST_STATUS ;; esac\n"
                                                        "echo 'test output'\ncat <<'END'\n" + ctestSummary
                                                        + "END\nexit \"$status\"\n");
        // The stub sits in scripts/ of the copy, where test.sh finds the fuzz script. Called with
        // no arguments it logs "fuzz.sh " with a trailing space, which is what the test looks for.
        writeProgram(dir.filePath("scripts/fuzz.sh"), log + "echo 'fuzz output'\nexit \"$FUZZ_STATUS\"\n");
        writeProgram(dir.filePath("build/bin/veltozem2"), log);
    }

    // Runs the script; false when it did not end in time.
    bool run(const QString& script, const QStringList& arguments, int ctestStatus = 0, int fuzzStatus = 0,
             const QString& missingPackage = QString(), int sanitizedStatus = 0)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The stubs come first on PATH, so they shadow the real tools while the script still finds
        // bash, basename and the rest.
        environment.insert("PATH", dir.filePath("tools") + ":" + environment.value("PATH"));
        environment.insert("MISSING_PACKAGE", missingPackage);
        environment.insert("CTEST_STATUS", QString::number(ctestStatus));
        environment.insert("SANITIZED_STATUS", QString::number(sanitizedStatus));
        environment.insert("FUZZ_STATUS", QString::number(fuzzStatus));
        process.setProcessEnvironment(environment);
        // Script and stub output end up in one stream, so readAll() gives them in the order they
        // were printed, which the end-of-output checks rely on.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The script is run through bash rather than executed directly.
        process.start("bash", QStringList{dir.filePath("scripts/" + script)} + arguments);
        return process.waitForFinished(waitMs);
    }

    // With no calls.txt, meaning that no logging tool was called, the list is empty.
    QStringList calls() const
    {
        QFile file(dir.filePath("calls.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        // Drops the last newline so that split leaves no empty final entry: "cmake a\ncmake b\n"
        // gives {"cmake a", "cmake b"}.
        text.chop(1);
        return text.split('\n');
    }

    // Deleted with its contents when the tree goes out of scope, so each test function starts from
    // fresh copies.
    QTemporaryDir dir;
    QProcess process;
};

} // namespace

class TestScripts : public QObject
{
    Q_OBJECT

private slots:
    void runBuildsOnlyThePrograms();
    void installDepsInstallsOnlyWhatIsMissing_data();
    void installDepsInstallsOnlyWhatIsMissing();
    void testEndsWithSummariesAndFailsOnAny_data();
    void testEndsWithSummariesAndFailsOnAny();
};

void TestScripts::runBuildsOnlyThePrograms()
{
    ScriptTree tree;
    QVERIFY(tree.run("run.sh", {"-l", "de"}));
    QCOMPARE(tree.process.exitCode(), 0);
    const QStringList calls = tree.calls();
    // Exactly three calls: configure, build of the programs target, then the program with "-l de"
    // passed on unchanged. No tests run and no other tool is called.
    QCOMPARE(calls.size(), 3);
    QVERIFY2(calls.at(0).startsWith("cmake -S . -B build"), qPrintable(calls.at(0)));
    QVERIFY2(calls.at(1).startsWith("cmake --build build --target programs "), qPrintable(calls.at(1)));
    QCOMPARE(calls.at(2), QString("veltozem2 -l de"));
}

void TestScripts::installDepsInstallsOnlyWhatIsMissing_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("aptCalls");

    // With everything there it runs without root: no apt-get, no sudo.
    QTest::newRow("all there") << QString() << QStringList();
    QTest::newRow("one missing") << "clang"
                                 << QStringList{"apt-get update -qq",
                                                "apt-get install -y -qq --no-install-recommends clang"};
}

void TestScripts::installDepsInstallsOnlyWhatIsMissing()
{
    QFETCH(QString, missing);
    QFETCH(QStringList, aptCalls);

    ScriptTree tree;
    QVERIFY(tree.run("install-deps.sh", {}, 0, 0, missing));
    QCOMPARE(tree.process.exitCode(), 0);
    const QStringList calls = tree.calls();
    // "^apt-get " matches only the lines apt-get logs itself and not the "sudo apt-get" lines, so
    // the count is the same whether or not sudo is used.
    QCOMPARE(calls.filter(QRegularExpression("^apt-get ")), aptCalls);
    // sudo only for a user other than root, and only to install.
    const int sudoCalls = geteuid() == 0 || aptCalls.isEmpty() ? 0 : aptCalls.size();
    QCOMPARE(calls.filter(QRegularExpression("^sudo ")).size(), sudoCalls);
}

void TestScripts::testEndsWithSummariesAndFailsOnAny_data()
{
    QTest::addColumn<int>("ctestStatus");
    QTest::addColumn<int>("sanitizedStatus");
    QTest::addColumn<int>("fuzzStatus");

    // Each failure row fails a single stage, except "all fail"; the test only checks zero against
    // non-zero exit.
    QTest::newRow("all pass") << 0 << 0 << 0;
    QTest::newRow("a test fails") << 8 << 0 << 0;
    QTest::newRow("a sanitized table fails") << 0 << 8 << 0;
    QTest::newRow("fuzzing fails") << 0 << 0 << 1;
    QTest::newRow("all fail") << 8 << 8 << 1;
}

void TestScripts::testEndsWithSummariesAndFailsOnAny()
{
    QFETCH(int, ctestStatus);
    QFETCH(int, sanitizedStatus);
    QFETCH(int, fuzzStatus);

    ScriptTree tree;
    // The arguments follow run()'s order: the fuzz status comes before the missing package and the
    // sanitized status.
    QVERIFY(tree.run("test.sh", {}, ctestStatus, fuzzStatus, QString(), sanitizedStatus));
    QCOMPARE(tree.process.exitCode() != 0, ctestStatus != 0 || sanitizedStatus != 0 || fuzzStatus != 0);
    const QString output = QString::fromUtf8(tree.process.readAll());
    QVERIFY2(output.contains("test output") && output.contains("fuzz output"), qPrintable(output));
    // Nothing may follow the last summary, so the fuzz output has to come before it.
    QVERIFY2(output.endsWith(ctestSummary), qPrintable(output));
    QVERIFY2(output.contains("Under the sanitizers:\n" + QString(ctestSummary)), qPrintable(output));
    const QStringList calls = tree.calls();
    QVERIFY(calls.contains("fuzz.sh "));
    // CI keeps the tree free of warnings.
    QVERIFY2(calls.first().contains("-DVELTO_WERROR=ON"), qPrintable(calls.first()));
    // The sanitizer build makes only what the lost-link tables need, and runs only them.
    QVERIFY2(!calls.filter(QRegularExpression("^cmake --build build-sanitize --target lostlink_tests ")).isEmpty(),
             qPrintable(calls.join('\n')));
    QVERIFY2(!calls.filter(QRegularExpression("^ctest --test-dir build-sanitize -L lostlink ")).isEmpty(),
             qPrintable(calls.join('\n')));
}

QTEST_MAIN(TestScripts)
#include "tst_scripts.moc"

/*
 * Checks the messages ProcessFailure builds when the driver program fails, and the file check that
 * picks among them. text() is data-driven: each row pairs a QProcess error with a ProgramFile
 * state and a flag that allows naming the way back to the simulator, and expects the exact string
 * for the program "./d.exe". exitText() covers a program that ended with a nonzero code.
 * programFile() sorts real paths, made in a temporary directory, into Missing, NotExecutable and
 * Present.
 */
#include "processfailure.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using File = ProcessFailure::ProgramFile;
// QTest::addColumn and QFETCH accept these enums as column types only after they are declared as
// metatypes.
Q_DECLARE_METATYPE(QProcess::ProcessError)
Q_DECLARE_METATYPE(ProcessFailure::ProgramFile)

class TestProcessFailure : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void exitText();
    void programFile();
};

void TestProcessFailure::text_data()
{
    QTest::addColumn<QProcess::ProcessError>("error");
    QTest::addColumn<File>("file");
    // Whether the way back to the simulator may be named: not for the simulator itself.
    QTest::addColumn<bool>("simulatorHint");
    QTest::addColumn<QString>("expected");

    // In these rows the hint sentence, after a line break, appears only for FailedToStart with a
    // missing file and the flag set.
    QTest::newRow("missing") << QProcess::FailedToStart << File::Missing << true
                             << "The driver program \"./d.exe\" was not found.\nThis suite has no driver for real "
                                "controllers: Settings → Driver → Simulation brings the simulator back.";
    QTest::newRow("missing simulator") << QProcess::FailedToStart << File::Missing << false
                                       << "The driver program \"./d.exe\" was not found.";
    // Unlike the "not found." texts, these end without a full stop, and QCOMPARE checks the exact
    // string, so punctuation counts.
    QTest::newRow("not executable") << QProcess::FailedToStart << File::NotExecutable << true
                                    << "The driver program \"./d.exe\" is not executable";
    QTest::newRow("present yet not started") << QProcess::FailedToStart << File::Present << true
                                             << "The driver program \"./d.exe\" could not be started";
    // Once started, the file no longer names the cause.
    QTest::newRow("crashed") << QProcess::Crashed << File::Missing << true << "The driver program \"./d.exe\" crashed";
    QTest::newRow("timed out") << QProcess::Timedout << File::Present << true
                               << "The driver program \"./d.exe\" did not answer in time";
    QTest::newRow("read") << QProcess::ReadError << File::Present << true
                          << "Reading from the driver program \"./d.exe\" failed";
    QTest::newRow("write") << QProcess::WriteError << File::Present << true
                           << "Writing to the driver program \"./d.exe\" failed";
    // Any error that has no text of its own falls back to the plain "failed" wording.
    QTest::newRow("unknown") << QProcess::UnknownError << File::Present << true << "The driver program \"./d.exe\" failed";
}

void TestProcessFailure::text()
{
    QFETCH(QProcess::ProcessError, error);
    QFETCH(File, file);
    QFETCH(bool, simulatorHint);
    QFETCH(QString, expected);
    // The path is passed exactly as the expected texts quote it, so any change to it must be made
    // in every row.
    QCOMPARE(ProcessFailure::text(error, QStringLiteral("./d.exe"), file, simulatorHint), expected);
}

void TestProcessFailure::exitText()
{
    // The exit code is written as a decimal number after the quoted path.
    QCOMPARE(ProcessFailure::exitText(3, QStringLiteral("./d.exe")),
             QStringLiteral("The driver program \"./d.exe\" ended with exit code 3"));
}

void TestProcessFailure::programFile()
{
    // QTemporaryDir removes the directory and its files when it goes out of scope.
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    const QString program = dir.filePath(QStringLiteral("program"));
    // Opening a path for writing creates an empty file, and the QFile closes it at the end of each
    // pass.
    for (const QString& path : {plain, program}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Only "program" gets the owner execute bit. "plain" keeps the mode it was created with.
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    QCOMPARE(ProcessFailure::programFile(dir.filePath(QStringLiteral("missing"))), File::Missing);
    QCOMPARE(ProcessFailure::programFile(plain), File::NotExecutable);
    // A directory counts as NotExecutable rather than Present, so an execute bit alone does not
    // make a path a program.
    QCOMPARE(ProcessFailure::programFile(dir.path()), File::NotExecutable);
    QCOMPARE(ProcessFailure::programFile(program), File::Present);
}

// No widgets are involved, so a core application is enough.
QTEST_GUILESS_MAIN(TestProcessFailure)
#include "tst_processfailure.moc"

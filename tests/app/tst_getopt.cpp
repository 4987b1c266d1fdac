/*
 * Tests my_getopt, a getopt-style scanner that reports through the globals my_optind and my_optarg
 * and is reset through my_optreset. It also tests Startup::readOptions, which uses the scanner to
 * set lang and developerMode and decides whether start-up goes on. Arguments builds the argv the
 * scanner walks. CapturedStreams swaps the buffers of std::cout and std::cerr, so the diagnostics
 * printed to standard output and the usage text printed to standard error can be compared exactly.
 * init resets the scanner globals and the option globals before each row, because they persist
 * between calls.
 */
#include "getopt.h"
#include "globals.h"
#include "startup.h"

#include <QtTest>

#include <iostream>
#include <sstream>
#include <vector>

namespace {

// What help("prog") writes to standard error. The usages column says how many copies of it a row
// expects.
const char usageOfProg[] = "Usage: prog\n"
                           "\t-l <Language> ............ Set display language\n"
                           "\t-h ....................... Print help (this message)\n";

// An argument vector that the scanner may point into while a row runs.
class Arguments
{
public:
    // Every string is stored before any pointer is taken, because a later push_back may reallocate
    // storage and move the strings, leaving earlier pointers dangling. The trailing nullptr ends
    // argv as a C main expects, and argc does not count it.
    explicit Arguments(const QStringList& words)
    {
        storage.push_back("prog");
        for (const QString& word : words)
            storage.push_back(word.toStdString());
        for (std::string& word : storage)
            pointers.push_back(&word[0]);
        pointers.push_back(nullptr);
    }

    int argc() const { return int(storage.size()); }
    // Points into storage, so the Arguments object must outlive every scanner call of the row.
    char** argv() { return pointers.data(); }

private:
    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

// Captures what the code under test writes to std::cout and std::cerr.
class CapturedStreams
{
public:
    // out and err are declared before oldOut and oldErr, so they are already constructed when
    // these initializers take their buffers.
    CapturedStreams()
        : oldOut(std::cout.rdbuf(out.rdbuf()))
        , oldErr(std::cerr.rdbuf(err.rdbuf()))
    {
    }
    // Restores the original buffers, so output after the row goes to the real streams again.
    ~CapturedStreams()
    {
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
    }
    QString stdOut() const { return QString::fromStdString(out.str()); }
    QString stdErr() const { return QString::fromStdString(err.str()); }

private:
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* oldOut;
    std::streambuf* oldErr;
};

// Puts the scanner back at argv[1] with no option argument left over, so each row scans its own
// words from the start.
void restartScanner()
{
    my_optind = 1;
    my_optreset = 1;
    my_optarg = nullptr;
}

} // namespace

class TestGetopt : public QObject
{
    Q_OBJECT

private slots:
    // lang and developerMode are globals that readOptions sets. They are cleared so that a row
    // does not inherit the values of the previous one.
    void init()
    {
        restartScanner();
        lang.clear();
        developerMode = false;
    }

    void scanner_data();
    void scanner();
    void options_data();
    void options();
    void usageText();
};

// Each result as "x", "x=argument", "?" or ":", then "end@<my_optind>".
void TestGetopt::scanner_data()
{
    QTest::addColumn<QString>("optstring");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("printed");

    const QString opts = QStringLiteral("c:dl:h");
    QTest::newRow("no words") << opts << QStringList{} << QStringList{"end@1"} << "";
    QTest::newRow("letters share a word") << opts << QStringList{"-dh"} << QStringList{"d", "h", "end@2"} << "";
    QTest::newRow("argument in the word") << opts << QStringList{"-lde"} << QStringList{"l=de", "end@2"} << "";
    QTest::newRow("argument in the next word") << opts << QStringList{"-l", "de"} << QStringList{"l=de", "end@3"} << "";
    QTest::newRow("letter then argument") << opts << QStringList{"-dl", "de"} << QStringList{"d", "l=de", "end@3"} << "";
    // "-l" at the end has no argument: the scanner returns '?' and prints a diagnostic. With a
    // leading ':' in the option string it returns ':' and prints nothing.
    QTest::newRow("missing argument") << opts << QStringList{"-d", "-l"} << QStringList{"d", "?", "end@3"}
                                      << "option requires an argument -- l\n";
    QTest::newRow("missing argument, quiet") << QStringLiteral(":l:") << QStringList{"-l"} << QStringList{":", "end@2"} << "";
    QTest::newRow("unknown letters") << opts << QStringList{"-xy", "-d"} << QStringList{"?", "?", "d", "end@3"}
                                     << "illegal option -- x\nillegal option -- y\n";
    QTest::newRow("colon is no option") << opts << QStringList{"-:"} << QStringList{"?", "end@2"} << "illegal option -- :\n";
    QTest::newRow("unknown letter, quiet") << QStringLiteral(":d") << QStringList{"-x"} << QStringList{"?", "end@2"} << "";
    // "end@n" is the index of the first unscanned word. "--" is skipped (2), a lone "-" stays
    // unscanned (2), and an operand stops the scan at once (1).
    QTest::newRow("double dash is consumed") << opts << QStringList{"--", "-d"} << QStringList{"end@2"} << "";
    QTest::newRow("long word ends the options") << opts << QStringList{"--help", "-d"} << QStringList{"end@2"} << "";
    QTest::newRow("lone dash stays") << opts << QStringList{"-d", "-", "-h"} << QStringList{"d", "end@2"} << "";
    QTest::newRow("dash as an option") << QStringLiteral("-d") << QStringList{"-", "-d"} << QStringList{"-", "d", "end@3"} << "";
    QTest::newRow("operand ends the options") << opts << QStringList{"file", "-d"} << QStringList{"end@1"} << "";
    QTest::newRow("argument that looks like an option") << opts << QStringList{"-l", "-d"} << QStringList{"l=-d", "end@3"} << "";
}

void TestGetopt::scanner()
{
    QFETCH(QString, optstring);
    QFETCH(QStringList, words);
    QFETCH(QStringList, results);
    QFETCH(QString, printed);

    Arguments arguments(words);
    const QByteArray spec = optstring.toLatin1();
    QStringList seen;
    CapturedStreams streams;
    // The loop also stops once seen has one entry more than results, so a scanner that never
    // returns -1 makes the comparison fail instead of hanging the test.
    for (int option = 0; option != -1 && seen.size() <= results.size();) {
        option = my_getopt(arguments.argc(), arguments.argv(), spec.constData());
        // Example "-lde": the scanner first returns 'l' with my_optarg "de", recorded as "l=de",
        // then -1 with my_optind 2, recorded as "end@2".
        if (option == -1)
            seen << QStringLiteral("end@%1").arg(my_optind);
        else if (my_optarg != nullptr)
            seen << QStringLiteral("%1=%2").arg(QChar(option), QString::fromLocal8Bit(my_optarg));
        else
            seen << QString(QChar(option));
    }
    QCOMPARE(seen, results);
    QCOMPARE(streams.stdOut(), printed);
    // Diagnostics go to standard output only, so standard error must stay empty.
    QCOMPARE(streams.stdErr(), QString());
}

void TestGetopt::options_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("developer");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("usages");

    QTest::newRow("none") << QStringList{} << true << "" << false << "" << 0;
    QTest::newRow("-h") << QStringList{"-h"} << false << "" << false << "" << 1;
    // Bad options add one usage text however many there are ("-x -y" gives 1), and -h adds another
    // and stops the start ("-x -h" gives 2).
    QTest::newRow("-x -h") << QStringList{"-x", "-h"} << false << "" << false << "illegal option -- x\n" << 2;
    QTest::newRow("-x -y") << QStringList{"-x", "-y"} << true << "" << false
                           << "illegal option -- x\nillegal option -- y\n" << 1;
    QTest::newRow("-l last") << QStringList{"-l"} << true << "" << false << "option requires an argument -- l\n" << 1;
    QTest::newRow("-lde") << QStringList{"-lde"} << true << "de" << false << "" << 0;
    QTest::newRow("-l de") << QStringList{"-l", "de"} << true << "de" << false << "" << 0;
    QTest::newRow("-dl de") << QStringList{"-dl", "de"} << true << "de" << true << "" << 0;
    QTest::newRow("-l de_DE") << QStringList{"-l", "de_DE"} << true << "de_DE" << false << "" << 0;
    QTest::newRow("-l fr") << QStringList{"-l", "fr"} << true << "fr" << false << "" << 0;
    QTest::newRow("-d") << QStringList{"-d"} << true << "" << true << "" << 0;
    QTest::newRow("-c word") << QStringList{"-c", "word"} << true << "" << false << "" << 1;
    QTest::newRow("-c word -x -l en") << QStringList{"-c", "word", "-x", "-l", "en"} << true << "en" << false
                                      << "illegal option -- x\n" << 1;
    // Each -l overwrites lang, so the last value wins.
    QTest::newRow("last of two -l wins") << QStringList{"-l", "en", "-l", "de"} << true << "de" << false << "" << 0;
    QTest::newRow("after --") << QStringList{"--", "-d", "-h"} << true << "" << false << "" << 0;
    QTest::newRow("after an operand") << QStringList{"file", "-d", "-h"} << true << "" << false << "" << 0;
    QTest::newRow("-dh") << QStringList{"-dh"} << false << "" << true << "" << 1;
}

void TestGetopt::options()
{
    QFETCH(QStringList, words);
    QFETCH(bool, goesOn);
    QFETCH(QString, language);
    QFETCH(bool, developer);
    QFETCH(QString, printed);
    QFETCH(int, usages);

    Arguments arguments(words);
    CapturedStreams streams;
    QCOMPARE(Startup::readOptions(arguments.argc(), arguments.argv()), goesOn);
    QCOMPARE(QString::fromStdString(lang), language);
    QCOMPARE(developerMode, developer);
    QCOMPARE(streams.stdOut(), printed);
    // repeated(usages) requires exactly that many copies of the usage text, with nothing else on
    // standard error.
    QCOMPARE(streams.stdErr(), QString(QLatin1String(usageOfProg)).repeated(usages));
}

void TestGetopt::usageText()
{
    CapturedStreams streams;
    // help writes the usage text to standard error only.
    help("prog");
    QCOMPARE(streams.stdErr().toLatin1(), QByteArray(usageOfProg));
    QCOMPARE(streams.stdOut(), QString());
}

QTEST_GUILESS_MAIN(TestGetopt)
#include "tst_getopt.moc"

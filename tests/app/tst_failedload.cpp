// Start-up goes on after settings that could not be loaded; closing the window then must
// neither write outside the data directory nor replace a good file with defaults it never read.
#include "filecontent.h"
#include "folderfiles.h"
#include "globals.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "settings.h"
#include "startup.h"

#include <QStandardPaths>
#include <QWizard>
#include <QtTest>

namespace {

// Writes each entry of the map as a file named by its key under dir. An empty map writes nothing,
// which is how the cancelled first-start row begins with an empty data directory.
void writeFiles(const QString& dir, const FolderFiles& files)
{
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        writeFile(dir + QLatin1Char('/') + file.key(), file.value());
}

} // namespace

class TestFailedLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void closeWritesNothingItNeverRead_data();
    void closeWritesNothingItNeverRead();

private:
    // Holds the XDG data and config directories, so every settings path of the test resolves
    // inside a temporary folder.
    QTemporaryDir home;
    // Becomes the current directory, so a save that uses a bare relative file name lands here and
    // is caught by the check that this folder stays empty.
    QTemporaryDir work;
    QString dataDir;
};

void TestFailedLoad::initTestCase()
{
    QVERIFY(home.isValid() && work.isValid());
    // Both variables must be set before writableLocation is asked, or dataDir would point into the
    // real user directories.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QVERIFY(QDir().mkpath(dataDir));
    // Where a save without a directory would land.
    QVERIFY(QDir::setCurrent(work.path()));
}

void TestFailedLoad::cleanup()
{
    // Removes the plain files from both folders after each row, so the next row starts with only
    // the files it writes itself.
    for (const QString& dir : {dataDir, work.path()}) {
        for (const QString& name : QDir(dir).entryList(QDir::Files))
            QFile::remove(dir + QLatin1Char('/') + name);
    }
}

void TestFailedLoad::closeWritesNothingItNeverRead_data()
{
    QTest::addColumn<FolderFiles>("stored");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("closeError");
    QTest::addColumn<int>("wizardRuns");

    // The four files of a complete, readable configuration. The first row breaks only gen.cnf and
    // keeps the other three good.
    const FolderFiles good{{"all.cnf", R"({"timestamp": "1"})"},
                     {"gen.cnf", R"({"driver": "./VeltoMOC.exe", "language": "de", "picture": ""})"},
                     {"gui.cnf", R"({"labelcolor": "#ff0000", "monitorOpen": true, "winGeometry": ""})"},
                     {"ncb.cnf", R"({"ncbs": [{"ip": [1, 1], "since": "", "areas": []}]})"}};
    FolderFiles badGeneral = good;
    badGeneral["gen.cnf"] = "{ not json";
    QTest::newRow("general section unreadable")
        << badGeneral << "Unable to parse configuration file"
        << QStringLiteral("Unable to write file \"%1/gui.cnf\": the settings in it were not read and would be lost")
               .arg(dataDir)
        << 0;
    // Nothing is stored before a first start is finished, and the close says so.
    QTest::newRow("first start cancelled")
        << FolderFiles() << "FirstStartWizard cancelled"
        << QStringLiteral("Unable to write file \"%1/gui.cnf\": the first start was not finished").arg(dataDir) << 1;
}

void TestFailedLoad::closeWritesNothingItNeverRead()
{
    QFETCH(FolderFiles, stored);
    QFETCH(QString, failure);
    QFETCH(QString, closeError);
    QFETCH(int, wizardRuns);

    writeFiles(dataDir, stored);
    // Empties the global controller list, so units loaded by an earlier row cannot make this load
    // look successful.
    ncbs.infos.clear();
    // Cancels the first-start wizard as soon as it runs.
    ModalAnswerer answerer;
    // Rejects every QWizard that opens and counts it as answered. The count is later compared with
    // wizardRuns: 0 for the unreadable file, 1 for the cancelled first start.
    answerer.answerEach<QWizard>([](QWizard* wizard) {
        wizard->reject();
        return true;
    });
    Settings settings;
    Startup::loadSettings(settings);
    // value(0) gives an empty string when no box was shown, so a load that raised no error fails
    // this comparison.
    QCOMPARE(answerer.titles().value(0), QStringLiteral("Fatal error"));
    QVERIFY2(answerer.texts().value(0).startsWith(failure), qPrintable(answerer.texts().value(0)));
    {
        MainWindow window;
        window.setSettings(qApp, &settings);
        window.show();
        window.close();
        QVERIFY(!window.isVisible());
    }
    // Every box after the load error comes from closing the window. An empty closeError would
    // expect none.
    const QStringList closeBoxes = answerer.texts().mid(1);
    QCOMPARE(closeBoxes, closeError.isEmpty() ? QStringList() : QStringList{closeError});
    QCOMPARE(answerer.titles().mid(1), closeError.isEmpty() ? QStringList() : QStringList{"Error"});
    // The data directory must still hold exactly the stored files, byte for byte. In the cancelled
    // row that means it stays empty.
    QCOMPARE(filesIn(dataDir), stored);
    QCOMPARE(filesIn(work.path()), FolderFiles());
    QCOMPARE(answerer.answered(), wizardRuns);

    // The next start finds the same files and fails the same way.
    Settings next;
    Startup::loadSettings(next);
    // The same answerer counts again, so the cancelled row must show the wizard a second time,
    // while the unreadable-file row still shows none.
    QCOMPARE(answerer.answered(), 2 * wizardRuns);
    QVERIFY2(answerer.texts().last().startsWith(failure), qPrintable(answerer.texts().last()));
}

QTEST_MAIN(TestFailedLoad)
#include "tst_failedload.moc"

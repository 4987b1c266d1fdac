// Where the file dialogs of the main window and its power table open. The working directory is
// the program's own folder, which is never where the operator's files are.
#include "globals.h"
#include "mainwindow.h"
#include "modalanswerer.h"
#include "powerconsumptiondialog.h"
#include "settings.h"
#include "windowtesting.h"

#include <QFileDialog>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestFileDialogFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Runs first: no file has been chosen in this process yet.
    void firstDialogsOpenInDocuments_data();
    void firstDialogsOpenInDocuments();
    void dialogsOpenWhereTheLastFileWasChosen();

private:
    // Opens the dialog that how names, notes the folder it shows and answers it with path,
    // or cancels it when path is empty.
    QString openedFolder(const QString& how, const QString& path = QString());

    QTemporaryDir home;
    QTemporaryDir programFolder;
    QString documents;
    // Built anew in each init, so every test function gets a fresh window. cleanup destroys the
    // window before the settings, because the window was given a pointer to them.
    std::unique_ptr<Settings> settings;
    std::unique_ptr<MainWindow> window;
    PowerConsumptionInfoSet records;
};

void TestFileDialogFolder::initTestCase()
{
    QVERIFY(home.isValid() && programFolder.isValid());
    // HOME points into the temporary folder, so the Documents folder and home directory that the
    // dialogs fall back to lie inside the test's own folder.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    documents = home.filePath(QStringLiteral("Documents"));
    // The program folder becomes the current directory, which the tests never accept as the folder
    // a dialog opens in.
    QVERIFY(QDir::setCurrent(programFolder.path()));
}

void TestFileDialogFolder::init()
{
    // Recreated before each test, because the "no documents folder" row deletes it.
    QVERIFY(QDir().mkpath(documents));
    settings = std::make_unique<Settings>();
    settings->dir = home.filePath(QStringLiteral("data")).toStdString();
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("data"))));
    window = std::make_unique<MainWindow>();
    window->setSettings(qApp, settings.get());
}

void TestFileDialogFolder::cleanup()
{
    window.reset();
    settings.reset();
}

QString TestFileDialogFolder::openedFolder(const QString& how, const QString& path)
{
    QString folder;
    ModalAnswerer answerer(QMessageBox::NoButton);
    // Only the first dialog's folder is noted. A non-empty path is accepted through acceptFile;
    // otherwise the dialog is cancelled, so nothing is chosen.
    answerer.answerEach<QFileDialog>([&](QFileDialog* dialog) {
        if (folder.isEmpty())
            folder = dialog->directory().absolutePath();
        if (path.isEmpty()) {
            dialog->reject();
            return true;
        }
        return acceptFile(dialog, path);
    });
    // "picture" goes through the main window's action. Any other value opens a power table on
    // records and presses its Save button; the table is destroyed when this call returns.
    if (how == QLatin1String("picture")) {
        child<QAction>(*window, "actionPicture")->trigger();
    } else {
        PowerConsumptionDialog table(window.get(), records, settings.get());
        emit table.findChild<QPushButton*>(QStringLiteral("saveButton"))->pressed();
    }
    return folder;
}

void TestFileDialogFolder::firstDialogsOpenInDocuments_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("withDocuments");

    QTest::newRow("picture") << "picture" << true;
    QTest::newRow("power table Save") << "save" << true;
    // With Documents removed, the save dialog is expected to fall back to the home directory.
    QTest::newRow("no documents folder: home") << "save" << false;
}

void TestFileDialogFolder::firstDialogsOpenInDocuments()
{
    QFETCH(QString, how);
    QFETCH(bool, withDocuments);
    if (!withDocuments)
        QVERIFY(QDir(documents).removeRecursively());
    QCOMPARE(openedFolder(how), withDocuments ? documents : home.path());
}

void TestFileDialogFolder::dialogsOpenWhereTheLastFileWasChosen()
{
    const QString reports = home.filePath(QStringLiteral("reports"));
    QVERIFY(QDir().mkpath(reports));
    // The first save still opens in Documents, because every dialog in the earlier test was
    // cancelled. Choosing reports/march.csv must then write that file.
    QCOMPARE(openedFolder(QStringLiteral("save"), reports + QStringLiteral("/march.csv")), documents);
    QVERIFY(QFile::exists(reports + QStringLiteral("/march.csv")));
    // After that choice, both the picture dialog and the save dialog open in reports, so the
    // remembered folder is shared between the two kinds of dialog.
    QCOMPARE(openedFolder(QStringLiteral("picture")), reports);
    QCOMPARE(openedFolder(QStringLiteral("save")), reports);
}

QTEST_MAIN(TestFileDialogFolder)
#include "tst_filedialogfolder.moc"

// The editor started from a folder other than its own. This test copies itself, with links to
// the run directory's translations, into a folder of its own and runs that copy from yet
// another folder with -l de; the copy runs the real start-up and reports what the user sees.
#include "editorstartup.h"
#include "mainwindow.h"
#include "testpaths.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <cstdio>

namespace {

const char childArgument[] = "--as-editor";
const int waitMs = 60000;

// In the copy: reports the start-up question and declines it, then reports the window's title
// and closes the window, which ends the editor.
class EditorUser : public QObject
{
public:
    explicit EditorUser(QObject* parent)
        : QObject(parent)
    {
        connect(&timer, &QTimer::timeout, this, &EditorUser::poll);
        timer.start(20);
    }

private:
    void poll()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("box: %s\n", qUtf8Printable(box->text()));
            box->done(QMessageBox::No);
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<MainWindow*>(widget) != nullptr && widget->isVisible()) {
                std::printf("window: %s\n", qUtf8Printable(widget->windowTitle()));
                std::fflush(stdout);
                timer.stop();
                widget->close();
            }
        }
    }

    QTimer timer;
};

void onApplicationBuilt()
{
    new EditorUser(QCoreApplication::instance());
}

int runAsEditor(char* argv0)
{
    qAddPreRoutine(onApplicationBuilt);
    char language[] = "-lde";
    char* arguments[] = {argv0, language, nullptr};
    return EditorStartup::run(2, arguments);
}

QString selfPath;

} // namespace

class TestProgramFolder : public QObject
{
    Q_OBJECT
private slots:
    void germanFromAnotherFolder();
};

void TestProgramFolder::germanFromAnotherFolder()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir root(home.path());
    QVERIFY(root.mkpath("program") && root.mkpath("elsewhere") && root.mkpath("data"));
    const QString programDir = root.filePath("program");
    QVERIFY(QFile::copy(selfPath, programDir + "/radmap.exe"));
    for (const char* name : {"radmap_de_DE.qm", "radmap_en_US.qm"})
        QVERIFY(QFile::link(TestPaths::runDir() + '/' + name, programDir + '/' + name));

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", root.filePath("data"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    editor.setProcessEnvironment(environment);
    editor.setWorkingDirectory(root.filePath("elsewhere"));
    editor.start(programDir + "/radmap.exe", {childArgument});
    QVERIFY(editor.waitForStarted(waitMs));
    const bool ended = editor.waitForFinished(waitMs);
    if (!ended)
        editor.kill();
    QVERIFY(ended);
    QCOMPARE(editor.exitCode(), 0);

    QTranslator german;
    QVERIFY(german.load(TestPaths::runDir() + "/radmap_de_DE.qm"));
    const QString question = german.translate("MainWindow", "Create default network configuration file?");
    const QString title = german.translate("MainWindow", "Long Range Radio Network Editor");
    QVERIFY(!question.isEmpty() && !title.isEmpty());
    QCOMPARE(QString::fromUtf8(editor.readAllStandardOutput()),
             QStringLiteral("box: %1\nwindow: %2 [1.1.0]\n").arg(question, title));
}

int main(int argc, char* argv[])
{
    if (argc == 2 && qstrcmp(argv[1], childArgument) == 0)
        return runAsEditor(argv[0]);
    selfPath = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    QCoreApplication application(argc, argv);
    TestProgramFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programfolder.moc"

// A first start of the main program with the simulation, then the network editor from its
// Settings menu: the editor opens the network that the main window shows, without asking to
// create one of its own.
#include "firststartwizard.h"
#include "globals.h"
#include "messageboxanswerer.h"
#include "settings.h"
#include "testpaths.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const int waitMs = 30000;

// Accepts the first-start wizard with its defaults (street lamps, English, simulation) once it
// runs modally.
void acceptWizardWhenModal()
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* wizard = qobject_cast<FirstStartWizard*>(QApplication::activeModalWidget());
        if (wizard == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        wizard->accept();
    });
    timer->start(10);
}

QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestFirstStartNetwork : public QObject
{
    Q_OBJECT

private slots:
    void editorOpensTheSimulatedSite();
};

void TestFirstStartNetwork::editorOpensTheSimulatedSite()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    // The build's simulator and templates; the editor is the probe, which prints its tree.
    QTemporaryDir runDir;
    for (const char* name : {"VeltoMOC.exe", "templates"})
        QVERIFY(QFile::link(TestPaths::runDir() + QLatin1Char('/') + QLatin1String(name), runDir.filePath(QLatin1String(name))));
    const QString editor = runDir.filePath(QStringLiteral("radmap.exe"));
    writeFile(editor, QStringLiteral("#!/bin/sh\nexec '%1' \"$@\" > tree.txt\n").arg(TestPaths::networkProbe()).toUtf8());
    QVERIFY(QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString startDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(runDir.path()));

    lang = "en";
    Settings::setFirstStartDialog(&FirstStartWizard::ask);
    acceptWizardWhenModal();
    Settings settings;
    settings.load(Settings::settings_t::all);
    MainWindow window;
    window.setSettings(qApp, &settings);
    window.show();
    MessageBoxAnswerer answerer;
    window.start();
    QTRY_COMPARE_WITH_TIMEOUT(buttonTexts(window), (QStringList{"1.1", "2.1", "2.2", "2.3"}), waitMs);

    child<QAction>(window, "actionNetworkConfiguration")->trigger();
    QCOMPARE(textOf(runDir.filePath(QStringLiteral("tree.txt"))),
             QStringLiteral("COM1 | Direct NCB\n"
                            "COM2 | LRR ID: 2, retries: 5, delay: 5000\n"
                            "  2.1 | retries: 5 (inherit), delay: 5000 (inherit)\n"
                            "  2.2 | retries: 5 (inherit), delay: 5000 (inherit)\n"
                            "  2.3 | retries: 5 (inherit), delay: 5000 (inherit)\n"
                            // The editor's own default port on a computer without adapters.
                            "auto | Direct NCB\n"));
    window.stop();
    QVERIFY(QDir::setCurrent(startDir));
}

QTEST_MAIN(TestFirstStartNetwork)
#include "tst_firststartnetwork.moc"

// The main program's window connected to the simulator over the data folders of the calling
// test: prints the controllers of its tool bar, one line, as the operator sees them. Lets the
// tests of the other programs show what the main program makes of the files they write.
#include "mainwindow.h"
#include "modalanswerer.h"
#include "settings.h"
#include "windowtesting.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace {

const int connectTimeoutMs = 30000;

void writeSettingsFiles()
{
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dataDir);
    writeFile(dataDir + QStringLiteral("/all.cnf"), R"({"timestamp": "1"})");
    writeFile(dataDir + QStringLiteral("/gen.cnf"), R"({"driver": "./VeltoMOC.exe", "language": "en", "picture": ""})");
    writeFile(dataDir + QStringLiteral("/gui.cnf"), "{}");
    writeFile(dataDir + QStringLiteral("/ncb.cnf"), R"({"ncbs": []})");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    writeSettingsFiles();
    Settings settings;
    settings.load(Settings::settings_t::all);
    ModalAnswerer answerer(QMessageBox::Yes);
    MainWindow window;
    window.setSettings(&application, &settings);
    window.show();
    window.start();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!answerer.titles().contains(QStringLiteral("Connection established")))
            return;
        poll.stop();
        std::printf("%s\n", qPrintable(buttonTexts(window).join(QLatin1Char(' '))));
        std::fflush(stdout);
        window.close();
        application.quit();
    });
    poll.start(50);
    QTimer::singleShot(connectTimeoutMs, [&] {
        std::fprintf(stderr, "no connection: %s\n", qPrintable(answerer.texts().join(QLatin1String(" | "))));
        application.exit(1);
    });
    return application.exec();
}

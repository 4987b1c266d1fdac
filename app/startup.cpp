#include "startup.h"

#include "dialogcanceller.h"
#include "filesizelimit.h"
#include "firststartwizard.h"
#include "getopt.h"
#include "globals.h"
#include "mainwindow.h"
#include "programdirectory.h"
#include "reportedaction.h"
#include "sentinel.h"
#include "settings.h"
#include "splash.h"
#include "terminationsignal.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <string>
#include <unordered_map>

namespace {

const char splashPicture[] = ":/img/splash.png";

// A request to end the process closes the window as soon as it is on screen, so that it
// shuts down as after a close by the user, but without asking.
void closeOnTermination(TerminationSignal& termination, MainWindow& window, bool requestedEarlier)
{
    QObject::connect(&termination, &TerminationSignal::received, &window, &MainWindow::endOnRequest);
    if (requestedEarlier)
        QTimer::singleShot(0, &window, &MainWindow::endOnRequest);
}

} // namespace

int Startup::run(int argc, char* argv[])
{
    FileSizeLimit::failWritesPastIt();
    Sentinel sentinel;
    if (!sentinel.isFirst)
        return 1;
    if (!readOptions(argc, argv))
        return 0;
    return runPasses(argc, argv);
}

bool Startup::readOptions(int argc, char* argv[])
{
    bool usageShown = false;
    for (;;) {
        switch (my_getopt(argc, argv, optionString)) {
        case -1:
            return true;
        case 'l':
            lang = my_optarg;
            break;
        case 'd':
            developerMode = true;
            break;
        case 'h':
            help(argv[0]);
            return false;
        default:
            if (!usageShown)
                help(argv[0]);
            usageShown = true;
            break;
        }
    }
}

int Startup::runPasses(int& argc, char* argv[])
{
    // The driver, templates and translations are found beside the program, and never a
    // program of the same name in the folder it was started from.
    ProgramDirectory::enter();
    int code;
    do {
        code = runPass(argc, argv);
    } while (code == restartCode);
    return code;
}

int Startup::runPass(int& argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication application(argc, argv);
    // Only the process that holds the guard (run) gets here: nobody else writes the data folder.
    Settings::removeSaveLeftovers();
    TerminationSignal termination;
    // A request to end cancels the wizard and the boxes that wait for the operator.
    DialogCanceller canceller;
    QObject::connect(&termination, &TerminationSignal::received, &canceller, &DialogCanceller::cancelAll);
    Settings settings;
    loadSettings(settings);
    if (canceller.triggered())
        return 0;
    QTranslator appTranslator;
    QTranslator qtTranslator;
    chooseLanguage(settings);
    qDebug().noquote() << "Start using language" << QString::fromStdString(lang);
    installTranslators(appTranslator, qtTranslator);
    MainWindow window;
    showSplash(window);
    window.setSettings(&application, &settings);
    window.show();
    // Started from the running loop: a box of the start shown before it would swallow a quit
    // requested meanwhile, and the loop would then never end. A program already asked to end
    // starts no driver.
    if (!TerminationSignal::arrived())
        QTimer::singleShot(0, &window, &MainWindow::start);
    closeOnTermination(termination, window, canceller.triggered());
    const int code = application.exec();
    // A request to end wins over a restart announced before it came.
    return code == restartCode && canceller.triggered() ? 0 : code;
}

void Startup::loadSettings(Settings& settings)
{
    Settings::setFirstStartDialog(&FirstStartWizard::ask);
    runReported(nullptr, [&settings] { settings.load(Settings::settings_t::all); }, QStringLiteral("Fatal error"),
                QStringLiteral("Undefined error"));
}

void Startup::chooseLanguage(const Settings& settings)
{
    if (lang.empty())
        lang = settings.language;
    if (lang.empty())
        lang = "en";
}

void Startup::installTranslators(QTranslator& appTranslator, QTranslator& qtTranslator)
{
    static const std::unordered_map<std::string, std::string> lang_files = {
        {"de_DE", "./veltozem2_de_DE.qm"},
        {"de", "./veltozem2_de_DE.qm"},
        {"en_US", "./veltozem2_en_US.qm"},
        {"en", "./veltozem2_en_US.qm"},
    };
    const auto file = lang_files.find(lang);
    if (file != lang_files.end()) {
        const QString path = QString::fromStdString(file->second);
        if (!appTranslator.load(path))
            qDebug().noquote() << "Unable to load" << path;
        QCoreApplication::installTranslator(&appTranslator);
    } else {
        qDebug().noquote() << QStringLiteral("Application translation file for language \"%1\" not found!")
                                  .arg(QString::fromStdString(lang));
    }
    const QString systemLocale = QLocale::system().name();
    if (qtTranslator.load(QStringLiteral("qt_") + systemLocale, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
    else
        qDebug().noquote() << QStringLiteral("System translation files for language \"%1\" not found!").arg(systemLocale);
}

void Startup::showSplash(MainWindow& window)
{
    const QPixmap picture(QString::fromLatin1(splashPicture));
    Splash* splash = new Splash(picture, Qt::WindowStaysOnTopHint);
    splash->show();
    QTimer timer;
    QElapsedTimer elapsed;
    bool done = false;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (elapsed.elapsed() > splashMinimumMs) {
            timer.stop();
            splash->finish(&window);
            delete splash;
            splash = nullptr;
            done = true;
        } else if (!splash->shown) {
            qDebug() << "ReOpen splash";
            delete splash;
            splash = new Splash(picture, Qt::WindowStaysOnTopHint);
            splash->show();
        }
    });
    elapsed.start();
    timer.start();
    // A request to end the program ends the splash at once, without waiting for the window to
    // show as finish() does; the window then closes as it shows.
    while (!done && !TerminationSignal::arrived())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!done)
        delete splash;
}

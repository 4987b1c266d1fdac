#include "editorstartup.h"

#include "endonrequest.h"
#include "filesizelimit.h"
#include "getopt.h"
#include "mainwindow.h"
#include "programdirectory.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <map>
#include <string>

namespace {

// False when the program is to end at once (the usage text was asked for).
bool readOptions(int argc, char* argv[], std::string& language)
{
    bool usageShown = false;
    for (;;) {
        const int option = my_getopt(argc, argv, "c:l:h");
        if (option < 0)
            return true;
        if (option == 'h') {
            help(argv[0]);
            return false;
        }
        if (option == 'l') {
            language = my_optarg;
        } else {
            if (!usageShown)
                help(argv[0]);
            usageShown = true;
        }
    }
}

void installAppTranslator(QTranslator& translator, const std::string& language)
{
    static const std::map<std::string, std::string> lang_files = {
        {"de_DE", "./radmap_de_DE.qm"},
        {"de", "./radmap_de_DE.qm"},
        {"en_US", "./radmap_en_US.qm"},
        {"en", "./radmap_en_US.qm"},
    };
    const auto file = lang_files.find(language);
    if (file == lang_files.end()) {
        qDebug().noquote() << "Application translation file for language"
                           << QStringLiteral("\"%1\"").arg(QString::fromStdString(language)) << "not found!";
        return;
    }
    // The names are meant beside the program, wherever it was started from; without the file
    // the texts stay in English.
    (void)translator.load(QDir(ProgramDirectory::path()).filePath(QString::fromStdString(file->second)));
    QCoreApplication::installTranslator(&translator);
}

void installQtTranslator(QTranslator& translator)
{
    const QString systemLocale = QLocale::system().name();
    if (translator.load(QStringLiteral("qt_") + systemLocale, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
    else
        qDebug().noquote() << "System translation files for language" << QStringLiteral("\"%1\"").arg(systemLocale)
                           << "not found!";
}

int runEditor()
{
    // Listening before the window is built: the start-up read may already ask a question.
    EndOnRequest endOnRequest;
    MainWindow window(nullptr);
    if (!window.load())
        return 1;
    // Asked to end before the window was shown: the user has seen nothing to save.
    if (endOnRequest.requested())
        return 0;
    endOnRequest.closes(&window);
    window.show();
    return QApplication::exec();
}

} // namespace

namespace EditorStartup {

int run(int argc, char* argv[])
{
    FileSizeLimit::failWritesPastIt();
    std::string language;
    if (!readOptions(argc, argv, language))
        return 0;
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication application(argc, argv);
    QTranslator appTranslator;
    QTranslator qtTranslator;
    if (language.empty())
        language = "en";
    qDebug().noquote() << "Start using language" << QString::fromStdString(language);
    installAppTranslator(appTranslator, language);
    installQtTranslator(qtTranslator);
    return runEditor();
}

} // namespace EditorStartup

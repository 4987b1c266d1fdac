/*
 * Checks how start-up picks the language and loads its translators, and that the German
 * translation covers every text a user can see. textsOf walks a window's title, actions and
 * widgets into pairs of place and text, and sceneryTexts adds the scenery editor's day, month and
 * scenery names. The English and German lists are built the same way and compared position by
 * position, so both must walk the same widgets in the same order. Each test that installs
 * translators removes them again, and the global lang is cleared in init and cleanup, so no
 * language carries into the next test.
 */
#include "about.h"
#include "globals.h"
#include "group.h"
#include "mainwindow.h"
#include "processfailure.h"
#include "scenario.h"
#include "sceneryeditor.h"
#include "settings.h"
#include "startup.h"
#include "testpaths.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QToolBox>
#include <QTranslator>
#include <QtTest>

namespace {

// Filled by collectDebugLines and cleared in init, so each test sees only its own debug output.
QStringList debugLines;

void collectDebugLines(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Only debug-level messages are kept; every other message goes to this handler too and is
    // dropped, not printed.
    if (type == QtDebugMsg)
        debugLines << message;
}

struct Text
{
    // Identifies the action or widget the text came from; the German pass must produce the same
    // value at the same index.
    QString where;
    QString text;
};

void addText(QList<Text>& texts, const QString& where, const QString& text)
{
    // Texts without a letter ("...", "100%") are the same in every language.
    if (text.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
        texts.append({where, text});
}

// Every text a user can see on a window, its menus and tool tips included, in widget order.
QList<Text> textsOf(QWidget& window)
{
    // The window title always comes first, so index 0 of both lists is the title if it has a
    // letter.
    QList<Text> texts;
    addText(texts, QStringLiteral("title"), window.windowTitle());
    for (QAction* action : window.findChildren<QAction*>()) {
        // Separators carry no text of their own.
        if (!action->isSeparator())
            addText(texts, QStringLiteral("action ") + action->objectName(), action->text());
    }
    // findChildren is recursive, so widgets on every page and in every menu are included.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Standard buttons follow Qt's own translation of the system locale; the version
        // label is checked by its one translated word.
        if (qobject_cast<QDialogButtonBox*>(widget->parentWidget()) || widget->objectName() == QLatin1String("versionLabel"))
            continue;
        // For example a button named addScenarioButton is reported as "QPushButton
        // addScenarioButton"; widgets with no object name share a place and are told apart only by
        // their position.
        const QString where = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
        // The checks are not exclusive: a QMenu adds its title here and its tool tip below.
        if (auto* label = qobject_cast<QLabel*>(widget))
            addText(texts, where, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            addText(texts, where, button->text());
        if (auto* menu = qobject_cast<QMenu*>(widget))
            addText(texts, where, menu->title());
        if (auto* toolBox = qobject_cast<QToolBox*>(widget)) {
            // Each tool box page adds its text under the place followed by its index, e.g.
            // "QToolBox name0".
            for (int i = 0; i < toolBox->count(); ++i)
                addText(texts, where + QString::number(i), toolBox->itemText(i));
        }
        // Every widget's tool tip is checked, whatever its class.
        addText(texts, where + QStringLiteral(" tooltip"), widget->toolTip());
    }
    return texts;
}

// The editor's name functions are called statically, so no window is needed; the strings come from
// whichever translators are installed at the time of the call.
QList<Text> sceneryTexts()
{
    QList<Text> texts;
    for (int i = 0; i < 7; ++i)
        addText(texts, QStringLiteral("day %1").arg(i), SceneryEditor::getDayName(i));
    for (int i = 0; i < 12; ++i)
        addText(texts, QStringLiteral("month %1").arg(i), SceneryEditor::getMonthName(i));
    // Each value is passed as the second argument of a Scenario, and the scenery name is read from
    // what that Scenario produces.
    for (int days : {0x00, 0x7f, 0x1f, 0x60}) {
        const Scenario s(-1, days, 0, 0);
        // section(": ", 1) keeps only the part between the first and second ": ", so "G 3.3:
        // Always" gives "Always".
        addText(texts, QStringLiteral("days %1").arg(days), SceneryEditor::getSceneryName(&s).section(QStringLiteral(": "), 1));
    }
    return texts;
}

// A text that reads the same in German counts when the translation says so.
bool hasTranslation(const QTranslator& translator, const QString& english)
{
    // A text counts as translated if any of these contexts has an entry for it; the first hit
    // returns true.
    for (const char* context : {"MainWindow", "QObject", "About", "SceneryEditor"}) {
        // translate returns an empty string when the translator has no entry for the source text
        // in that context.
        if (!translator.translate(context, english.toUtf8().constData()).isEmpty())
            return true;
    }
    return false;
}

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chooseLanguage_data();
    void chooseLanguage();
    void applicationTranslator_data();
    void applicationTranslator();
    void withGermanEveryTextIsGerman();
    void missingDriverNamesTheMenuToTheSimulator_data();
    void missingDriverNamesTheMenuToTheSimulator();

private:
    QString startDir;
};

void TestTranslation::initTestCase()
{
    // The directory the test was started from is kept in startDir.
    startDir = QDir::currentPath();
    // The translation files are looked up relative to the working directory.
    QVERIFY(QDir::setCurrent(TestPaths::runDir()));
    // qDebug output of the default category must be enabled, or the missing-file notice never
    // reaches the handler.
    QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);
    qInstallMessageHandler(collectDebugLines);
}

void TestTranslation::init()
{
    lang.clear();
    developerMode = false;
    debugLines.clear();
}

void TestTranslation::cleanup()
{
    lang.clear();
}

// A non-empty option beats the stored language, an empty option falls back to the stored one, both
// empty give "en", and an unknown option such as "fr" is kept as it is.
void TestTranslation::chooseLanguage_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("option wins") << "de" << "en" << "de";
    QTest::newRow("stored") << "" << "de" << "de";
    QTest::newRow("nothing") << "" << "" << "en";
    QTest::newRow("unknown option") << "fr" << "de" << "fr";
}

void TestTranslation::chooseLanguage()
{
    QFETCH(QString, option);
    QFETCH(QString, stored);
    QFETCH(QString, expected);

    // The option reaches chooseLanguage through the global lang, which chooseLanguage also writes
    // its result to.
    lang = option.toStdString();
    Settings settings;
    settings.language = stored.toStdString();
    Startup::chooseLanguage(settings);
    QCOMPARE(QString::fromStdString(lang), expected);
}

// "de" and "de_DE" load the same file, as do "en" and "en_US"; "fr" has no file, and "DE" shows
// the lookup is case-sensitive.
void TestTranslation::applicationTranslator_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");

    QTest::newRow("de") << "de" << "veltozem2_de_DE.qm";
    QTest::newRow("de_DE") << "de_DE" << "veltozem2_de_DE.qm";
    QTest::newRow("en") << "en" << "veltozem2_en_US.qm";
    QTest::newRow("en_US") << "en_US" << "veltozem2_en_US.qm";
    QTest::newRow("fr") << "fr" << "";
    QTest::newRow("case matters") << "DE" << "";
}

void TestTranslation::applicationTranslator()
{
    QFETCH(QString, language);
    QFETCH(QString, file);

    lang = language.toStdString();
    QTranslator appTranslator;
    QTranslator qtTranslator;
    Startup::installTranslators(appTranslator, qtTranslator);
    // removeTranslator returns true only for an installed translator, so this both tells whether
    // installing succeeded and uninstalls it for the next row.
    const bool installed = QCoreApplication::removeTranslator(&appTranslator);
    QCoreApplication::removeTranslator(&qtTranslator);

    QCOMPARE(installed, !file.isEmpty());
    // With nothing loaded, filePath is empty and so is its file name, which matches the empty
    // expected file.
    QCOMPARE(QFileInfo(appTranslator.filePath()).fileName(), file);
    const QString missing = QStringLiteral("Application translation file for language \"%1\" not found!").arg(language);
    // The notice must appear exactly when no file was found.
    QCOMPARE(debugLines.contains(missing), file.isEmpty());
}

// Needs the German translation of every text; fails until "veltozem2_de_DE.ts" has them.
void TestTranslation::withGermanEveryTextIsGerman()
{
    // Built before any translator is installed, so these texts are the untranslated source texts.
    MainWindow englishWindow;
    About englishAbout(nullptr);
    const QList<Text> english = textsOf(englishWindow) + textsOf(englishAbout) + sceneryTexts();

    lang = "de";
    QTranslator appTranslator;
    QTranslator qtTranslator;
    Startup::installTranslators(appTranslator, qtTranslator);
    // Built while the translators are installed, so their texts are translated at construction.
    MainWindow germanWindow;
    About germanAbout(nullptr);
    const QList<Text> german = textsOf(germanWindow) + textsOf(germanAbout) + sceneryTexts();
    // Removing them before comparing keeps later tests untranslated; hasTranslation queries
    // appTranslator directly, so it need not stay installed.
    QCoreApplication::removeTranslator(&appTranslator);
    QCoreApplication::removeTranslator(&qtTranslator);

    // Equal sizes and equal places at each index show both passes walked the same widgets, so
    // texts can be compared by position.
    QCOMPARE(german.size(), english.size());
    QStringList untranslated;
    for (int i = 0; i < english.size(); ++i) {
        QCOMPARE(german.at(i).where, english.at(i).where);
        const QString& source = english.at(i).text;
        // A German text equal to the English one is reported only if no context has an entry for
        // it.
        if (german.at(i).text == source && !hasTranslation(appTranslator, source))
            untranslated << english.at(i).where + QStringLiteral(": ") + source;
    }
    // The version label joins the product name to one translated word.
    if (!hasTranslation(appTranslator, QStringLiteral(" Version ")))
        untranslated << QStringLiteral("versionLabel:  Version ");
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

void TestTranslation::missingDriverNamesTheMenuToTheSimulator_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("de") << "de";
}

// The way back to the simulator, as the box names it, is the window's own menu path.
void TestTranslation::missingDriverNamesTheMenuToTheSimulator()
{
    QFETCH(QString, language);
    lang = language.toStdString();
    QTranslator appTranslator;
    QTranslator qtTranslator;
    Startup::installTranslators(appTranslator, qtTranslator);
    MainWindow window;
    // The text must be made while the translators are installed, so it is in the same language as
    // the window's menus.
    const QString text = ProcessFailure::text(QProcess::FailedToStart, QStringLiteral("./VeltoNCB.exe"),
                                              ProcessFailure::ProgramFile::Missing, true);
    QCoreApplication::removeTranslator(&appTranslator);
    QCoreApplication::removeTranslator(&qtTranslator);

    auto* simulation = window.findChild<QAction*>(QStringLiteral("actionSimulation"));
    QVERIFY(simulation != nullptr);
    QStringList path{simulation->text()};
    // associatedWidgets holds each widget showing the action; for a menu, the loop climbs through
    // parent menus and prepends their titles, e.g. action "C" in menu "B" under menu "A" gives A,
    // B, C.
    for (QWidget* menu : simulation->associatedWidgets()) {
        // A widget that is no QMenu gives a null cast, so it adds nothing to the path.
        for (auto* above = qobject_cast<QMenu*>(menu); above != nullptr; above = qobject_cast<QMenu*>(above->parentWidget()))
            path.prepend(above->title());
    }
    // The action's text plus exactly two menu titles above it.
    QCOMPARE(path.size(), 3);
    // Mnemonic markers are removed, e.g. "&File" becomes "File".
    const QString menuPath = path.join(QStringLiteral(" → ")).remove(QLatin1Char('&'));
    QVERIFY2(text.contains(menuPath), qPrintable(menuPath + QStringLiteral(" not in: ") + text));
    // The failure text quotes the program path in double quotes.
    QVERIFY(text.contains(QStringLiteral("\"./VeltoNCB.exe\"")));
}

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"

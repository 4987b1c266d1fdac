// On a German system Qt's own texts (standard buttons, the file, colour and font dialogs) are
// German: the program finds and installs Qt's catalogue for the system locale.
#include "globals.h"
#include "startup.h"
#include "testpaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTranslator>
#include <QtTest>

namespace {

QStringList buttonTexts(QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

QStringList labelTexts(QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

class TestQtCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void qtTextsFollowSystemLocale();

private:
    QTranslator appTranslator;
    QTranslator qtTranslator;
};

void TestQtCatalogue::initTestCase()
{
    // The process must already report a German system locale, which main arranges through the
    // environment; on any other locale the test stops here instead of failing later with puzzling
    // button texts.
    QCOMPARE(QLocale::system().name(), QStringLiteral("de_DE"));
    QVERIFY(QDir::setCurrent(TestPaths::runDir()));
    lang = "en";
    // The program's own language is English here, so any German text that the checks below find
    // must come from the Qt catalogue that installTranslators picks by the system locale.
    Startup::installTranslators(appTranslator, qtTranslator);
    QVERIFY2(!qtTranslator.isEmpty(), "Qt's German catalogue qt_de.qm is not installed");
}

void TestQtCatalogue::cleanupTestCase()
{
    // The translators are members of the test object, so they are taken off the application before
    // the object, and with it the translators, is destroyed.
    QCoreApplication::removeTranslator(&appTranslator);
    QCoreApplication::removeTranslator(&qtTranslator);
}

void TestQtCatalogue::qtTextsFollowSystemLocale()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Enquiry"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Sorted by buttonTexts, so the order of the buttons on screen does not matter; '&' sorts
    // before letters, which puts "&Ja" and "&Nein" ahead of "Abbrechen".
    QCOMPARE(buttonTexts(box), (QStringList{"&Ja", "&Nein", "Abbrechen"}));

    QFileDialog files(nullptr);
    // The Qt widget dialog is forced, because only its labels are Qt widgets translated by the
    // catalogue; a native dialog would have no QLabel children to inspect.
    files.setOption(QFileDialog::DontUseNativeDialog);
    QVERIFY2(labelTexts(files).contains(QStringLiteral("Suchen in:")), qPrintable(labelTexts(files).join('|')));
    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    QVERIFY2(labelTexts(colours).contains(QStringLiteral("Grundfar&ben")), qPrintable(labelTexts(colours).join('|')));
    QFontDialog fonts;
    fonts.setOption(QFontDialog::DontUseNativeDialog);
    QVERIFY2(labelTexts(fonts).contains(QStringLiteral("&Schriftart")), qPrintable(labelTexts(fonts).join('|')));
}

int main(int argc, char* argv[])
{
    // The system locale is read from the environment when the application starts.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    // The application is built only after both variables are set, because that is when the system
    // locale is read.
    QApplication application(argc, argv);
    TestQtCatalogue test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtcatalogue.moc"

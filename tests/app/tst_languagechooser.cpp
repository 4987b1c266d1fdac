/*
 * Tests LanguageChooser::getItem by answering its modal input dialog in advance. answerDialog
 * registers a one-shot ModalAnswerer handler that copies what the dialog showed into a SeenDialog,
 * then picks an item or cancels. Each data row sets whether a translator for the "LanguageChooser"
 * context is installed, which item is picked, and the expected return value, combo items and
 * title. The translator is removed right after getItem returns, so only the dialog sees translated
 * texts.
 */
#include "languagechooser.h"
#include "modalanswerer.h"

#include <QtTest>

#include <QApplication>
#include <QInputDialog>
#include <QTranslator>

namespace {

// Stands in for the German translation of the chooser's texts.
class GermanChooserTexts : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null string for any other context means the translator has no text for it, so Qt falls
        // back to the source text.
        if (qstrcmp(context, "LanguageChooser") != 0)
            return QString();
        const QHash<QString, QString> german{{"English", "Englisch"},
                                             {"German", "Deutsch"},
                                             {"Select Language", "Sprache wählen"},
                                             {"Language", "Sprache"}};
        return german.value(QString::fromUtf8(sourceText));
    }
    bool isEmpty() const override { return false; }
};

struct SeenDialog
{
    QString title;
    QString label;
    QStringList items;
    // Defaults to true so that the final check on editable fails if the dialog handler never ran.
    bool editable = true;
};

// Answers the next language dialog: picks the item at `choice`, or cancels when it is -1.
void answerDialog(int choice, SeenDialog& seen)
{
    ModalAnswerer::onNext<QInputDialog>([choice, &seen](QInputDialog* dialog) {
        seen = {dialog->windowTitle(), dialog->labelText(), dialog->comboBoxItems(), dialog->isComboBoxEditable()};
        if (choice < 0) {
            dialog->reject();
            return;
        }
        // choice indexes the shown combo items, so choice 1 picks "German", or "Deutsch" when
        // translated, and getItem must still return "de".
        dialog->setTextValue(dialog->comboBoxItems().at(choice));
        dialog->accept();
    });
}

}

class TestLanguageChooser : public QObject
{
    Q_OBJECT
private slots:
    void getItem_data();
    void getItem();
};

void TestLanguageChooser::getItem_data()
{
    QTest::addColumn<bool>("german");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("title");

    const QStringList english{"English", "German"};
    const QStringList translated{"Englisch", "Deutsch"};
    QTest::newRow("English") << false << 0 << "en" << english << "Select Language";
    QTest::newRow("German") << false << 1 << "de" << english << "Select Language";
    // A rejected dialog is expected to give an empty result, whether or not the texts are
    // translated.
    QTest::newRow("cancel") << false << -1 << "" << english << "Select Language";
    QTest::newRow("translated German") << true << 1 << "de" << translated << "Sprache wählen";
    QTest::newRow("translated English") << true << 0 << "en" << translated << "Sprache wählen";
    QTest::newRow("translated cancel") << true << -1 << "" << translated << "Sprache wählen";
}

void TestLanguageChooser::getItem()
{
    QFETCH(bool, german);
    QFETCH(int, choice);
    GermanChooserTexts translator;
    if (german)
        QCoreApplication::installTranslator(&translator);

    SeenDialog seen;
    answerDialog(choice, seen);
    const QString result = LanguageChooser::getItem();
    // The translator lives on the stack and is only needed while the dialog is open, so it is
    // removed before the checks.
    QCoreApplication::removeTranslator(&translator);

    QTEST(result, "expected");
    QTEST(seen.items, "items");
    QTEST(seen.title, "title");
    // The label goes through the translator as well: "Language" becomes "Sprache".
    QCOMPARE(seen.label, german ? QStringLiteral("Sprache") : QStringLiteral("Language"));
    QVERIFY(!seen.editable);
}

QTEST_MAIN(TestLanguageChooser)
#include "tst_languagechooser.moc"

/*
 * Checks FirstStartWizard's page titles, its default choices, and how the combo boxes on pages 1
 * to 3 set the usecase, language and backend fields and the summary labels on the last page. The
 * exec tests queue a ModalAnswerer::onNext callback that drives the wizard once it is shown, then
 * compare the dialog result. Finish yields Accepted with the chosen values kept. Cancel on any
 * page, or closing the window, yields Rejected.
 */
#include "firststartwizard.h"
#include "modalanswerer.h"
#include "modaldeadline.h"

#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QWizardPage>

#include <functional>

namespace {

// page is a position in pageIds(), not a page id. The result is the first combo box found on that
// page.
QComboBox* comboOf(FirstStartWizard& wizard, int page)
{
    return wizard.page(wizard.pageIds().at(page))->findChild<QComboBox*>();
}
}

class TestFirstStartWizard : public QObject
{
    Q_OBJECT
private slots:
    void pages();
    void defaults();
    void choices_data();
    void choices();
    void lastChoiceCounts();
    void finishAccepts();
    void cancelRejects_data();
    void cancelRejects();
};

void TestFirstStartWizard::pages()
{
    FirstStartWizard wizard(nullptr);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("First Start Wizard"));
    QStringList titles;
    QStringList subTitles;
    for (int id : wizard.pageIds()) {
        titles << wizard.page(id)->title();
        subTitles << wizard.page(id)->subTitle();
    }
    // Five pages in this order, so positions 1, 2 and 3 hold the usecase, language and backend
    // combo boxes that comboOf reaches.
    QCOMPARE(titles, (QStringList{"Introduction", "Choose your usecase", "Choose your language", "Choose your backend",
                                  "Conclusion"}));
    QCOMPARE(subTitles, (QStringList{"", "Please choose your main usecase.",
                                     "Please choose the language you want to use.",
                                     "Please choose the backend you want to start with.", ""}));
    QWizardPage* conclusion = wizard.page(wizard.pageIds().last());
    // The three summary labels belong to the conclusion page, so they are shown only at the end.
    QCOMPARE(wizard.usecaseLabel->parent(), conclusion);
    QCOMPARE(wizard.languageLabel->parent(), conclusion);
    QCOMPARE(wizard.backendLabel->parent(), conclusion);
}

void TestFirstStartWizard::defaults()
{
    FirstStartWizard wizard(nullptr);
    // usecase is 1 while its combo box is at index 0. The first entry, "Street lamps", is stored
    // as 1, and "Production Halls" as 0, as the first choices row shows.
    QCOMPARE(wizard.usecase, 1);
    QCOMPARE(wizard.language, 0);
    QCOMPARE(wizard.backend, 0);
    QCOMPARE(wizard.usecaseLabel->text(), QStringLiteral("Street lamps"));
    QCOMPARE(wizard.languageLabel->text(), QStringLiteral("English"));
    QCOMPARE(wizard.backendLabel->text(), QStringLiteral("NCB Simulation"));
    QCOMPARE(comboOf(wizard, 1)->currentIndex(), 0);
    QCOMPARE(comboOf(wizard, 2)->currentIndex(), 0);
    QCOMPARE(comboOf(wizard, 3)->currentIndex(), 0);
}

void TestFirstStartWizard::choices_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<int>("usecase");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("backend");
    QTest::addColumn<QStringList>("summary");

    // chosen lists the entries in page order: usecase, language, backend. The expected fields
    // follow the stored values, e.g. "Production Halls" gives 0.
    QTest::newRow("halls, German, real hardware")
        << QStringList{"Production Halls", "German", "Real hardware"} << 0 << 1 << 1
        << QStringList{"Production Halls", "German", "Real hardware"};
    QTest::newRow("only the language")
        << QStringList{"Street lamps", "German", "NCB Simulation"} << 1 << 1 << 0
        << QStringList{"Street lamps", "German", "NCB Simulation"};
    QTest::newRow("only the backend")
        << QStringList{"Street lamps", "English", "Real hardware"} << 1 << 0 << 1
        << QStringList{"Street lamps", "English", "Real hardware"};
}

void TestFirstStartWizard::choices()
{
    QFETCH(QStringList, chosen);
    FirstStartWizard wizard(nullptr);
    for (int i = 0; i < chosen.size(); ++i) {
        QComboBox* combo = comboOf(wizard, i + 1);
        // Entries are picked by text, so the rows do not depend on where each entry sits in its
        // combo box.
        combo->setCurrentIndex(combo->findText(chosen.at(i)));
    }
    QTEST(wizard.usecase, "usecase");
    QTEST(wizard.language, "language");
    QTEST(wizard.backend, "backend");
    QTEST((QStringList{wizard.usecaseLabel->text(), wizard.languageLabel->text(), wizard.backendLabel->text()}),
          "summary");
}

// Switching to index 1 and back to 0 must leave the values of index 0, usecase 1 and "Street
// lamps", so only the last change counts.
void TestFirstStartWizard::lastChoiceCounts()
{
    FirstStartWizard wizard(nullptr);
    QComboBox* usecase = comboOf(wizard, 1);
    usecase->setCurrentIndex(1);
    usecase->setCurrentIndex(0);
    QCOMPARE(wizard.usecase, 1);
    QCOMPARE(wizard.usecaseLabel->text(), QStringLiteral("Street lamps"));
}

// Steps through the pages: Production Halls is picked on page 1 (usecase 0), the language stays
// English (0), Real hardware is picked on page 3 (backend 1). Going back to page 2 and forward
// again must keep that backend before Finish is clicked.
void TestFirstStartWizard::finishAccepts()
{
    FirstStartWizard wizard(nullptr);
    ModalDeadline deadline(wizard);
    ModalAnswerer::onNext<FirstStartWizard>([&wizard](FirstStartWizard*) {
        wizard.next();
        comboOf(wizard, 1)->setCurrentIndex(1);
        wizard.next();
        wizard.next();
        comboOf(wizard, 3)->setCurrentIndex(1);
        wizard.back();
        wizard.next();
        wizard.next();
        wizard.button(QWizard::FinishButton)->click();
    });
    QCOMPARE(wizard.exec(), int(QDialog::Accepted));
    QCOMPARE(wizard.usecase, 0);
    QCOMPARE(wizard.language, 0);
    QCOMPARE(wizard.backend, 1);
}

void TestFirstStartWizard::cancelRejects_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("closeWindow");
    // Rows 0 to 4 call next() that many times and then press Cancel, once on each of the five
    // pages. The last row closes the window on the language page instead.
    for (int page = 0; page < 5; ++page)
        QTest::addRow("cancel on page %d", page) << page << false;
    QTest::newRow("close the window") << 2 << true;
}

void TestFirstStartWizard::cancelRejects()
{
    QFETCH(int, page);
    QFETCH(bool, closeWindow);
    FirstStartWizard wizard(nullptr);
    ModalDeadline deadline(wizard);
    ModalAnswerer::onNext<FirstStartWizard>([&wizard, page, closeWindow](FirstStartWizard*) {
        for (int i = 0; i < page; ++i)
            wizard.next();
        if (closeWindow)
            wizard.close();
        else
            wizard.button(QWizard::CancelButton)->click();
    });
    QCOMPARE(wizard.exec(), int(QDialog::Rejected));
}

QTEST_MAIN(TestFirstStartWizard)
#include "tst_firststartwizard.moc"

/*
 * Builds a five-page wizard, an intro, three choice pages and a conclusion, and runs it modally
 * from ask, which copies the three chosen values into the caller's answers only when it was
 * accepted. Each choice page fills a combo box from text and value pairs, selects the entry whose
 * value equals the field's present value, and on every change writes that value back into the
 * field and the text into a summary label. The conclusion page lays out those three summary
 * labels, so it shows the choices as they stand.
 */
#include "firststartwizard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWizardPage>

// The wizard runs before any translator is installed, so its texts are plain English.

FirstStartWizard::FirstStartWizard(QWidget* parent)
    : QWizard(parent)
    , usecase(1)
    , language(0)
    , backend(0)
    , usecaseLabel(new QLabel)
    , languageLabel(new QLabel)
    , backendLabel(new QLabel)
{
    // The choice pages fill the summary labels made in the initializer; the conclusion page, added
    // after them, puts the labels into its layout, and setting that layout on the page reparents
    // them.
    addPage(createIntroPage());
    addPage(createUsecasePage());
    addPage(createLanguagePage());
    addPage(createBackendPage());
    addPage(createConclusionPage());
    setWindowTitle(QStringLiteral("First Start Wizard"));
}

FirstStartWizard::~FirstStartWizard() = default;

bool FirstStartWizard::ask(Settings::FirstStartAnswers& answers)
{
    // Parentless and on the stack, so its pages and widgets go when ask returns; the values are
    // copied out before that.
    FirstStartWizard wizard(nullptr);
    // Cancel or close returns false and leaves answers as they were.
    if (wizard.exec() != QDialog::Accepted)
        return false;
    answers.usecase = wizard.usecase;
    answers.language = wizard.language;
    answers.backend = wizard.backend;
    return true;
}

QWizardPage* FirstStartWizard::createIntroPage()
{
    auto* page = new QWizardPage;
    page->setTitle(QStringLiteral("Introduction"));
    auto* text = new QLabel(QStringLiteral("This wizard will help you to initialize VeltoZEM2."));
    text->setWordWrap(true);
    auto* layout = new QVBoxLayout;
    layout->addWidget(text);
    page->setLayout(layout);
    return page;
}

QWizardPage* FirstStartWizard::createUsecasePage()
{
    // Values are stored, not positions: Street lamps is 1 and Production Halls is 0, so reordering
    // the entries changes no stored answer.
    return createChoicePage(QStringLiteral("Choose your usecase"), QStringLiteral("Please choose your main usecase."),
                            QStringLiteral("Usecase:"),
                            {{QStringLiteral("Street lamps"), 1}, {QStringLiteral("Production Halls"), 0}}, usecase,
                            usecaseLabel);
}

QWizardPage* FirstStartWizard::createLanguagePage()
{
    return createChoicePage(QStringLiteral("Choose your language"),
                            QStringLiteral("Please choose the language you want to use."), QStringLiteral("Language:"),
                            {{QStringLiteral("English"), 0}, {QStringLiteral("German"), 1}}, language, languageLabel);
}

QWizardPage* FirstStartWizard::createBackendPage()
{
    // NCB Simulation gives 0 and Real hardware gives 1.
    return createChoicePage(QStringLiteral("Choose your backend"),
                            QStringLiteral("Please choose the backend you want to start with."),
                            QStringLiteral("Backend:"),
                            {{QStringLiteral("NCB Simulation"), 0}, {QStringLiteral("Real hardware"), 1}}, backend,
                            backendLabel);
}

QWizardPage* FirstStartWizard::createConclusionPage()
{
    auto* page = new QWizardPage;
    page->setTitle(QStringLiteral("Conclusion"));
    auto* text = new QLabel(QStringLiteral("You have now successfully configured VeltoZEM2. Have joy!"));
    text->setWordWrap(true);

    // Three rows, the caption in column 0 and the live summary label in column 1.
    auto* summary = new QGridLayout;
    summary->addWidget(new QLabel(QStringLiteral("Usecase:")), 0, 0);
    summary->addWidget(usecaseLabel, 0, 1);
    summary->addWidget(new QLabel(QStringLiteral("Language:")), 1, 0);
    summary->addWidget(languageLabel, 1, 1);
    summary->addWidget(new QLabel(QStringLiteral("Backend:")), 2, 0);
    summary->addWidget(backendLabel, 2, 1);

    auto* layout = new QVBoxLayout;
    layout->addWidget(text);
    layout->addLayout(summary);
    page->setLayout(layout);
    return page;
}

QWizardPage* FirstStartWizard::createChoicePage(const QString& title, const QString& subTitle, const QString& caption,
                                                const QList<Choice>& choices, int& field, QLabel* summary)
{
    auto* page = new QWizardPage;
    page->setTitle(title);
    page->setSubTitle(subTitle);

    auto* combo = new QComboBox;
    for (const Choice& choice : choices)
        combo->addItem(choice.text, choice.value);
    // Example: usecase starts at 1, so Street lamps is selected; language 0 selects English and
    // backend 0 selects NCB Simulation. A field matching no value gives index -1, no selection and
    // an empty summary.
    combo->setCurrentIndex(combo->findData(field));
    // Set by hand because the selection above is made before the handler is connected, so it runs
    // no handler.
    summary->setText(combo->currentText());
    // The handler keeps a reference to the wizard's own member, which lives as long as the combo
    // box, a child of the wizard.
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [combo, &field, summary] {
        field = combo->currentData().toInt();
        summary->setText(combo->currentText());
    });

    auto* layout = new QGridLayout;
    layout->addWidget(new QLabel(caption), 0, 0);
    layout->addWidget(combo, 0, 1);
    page->setLayout(layout);
    return page;
}

#pragma once

#include "settings.h"

#include <QWizard>

class QComboBox;
class QLabel;
class QWizardPage;

// Asks for the use case, the language and the backend on the very first start.
// The settings store reads the three answers after the wizard was accepted.
class FirstStartWizard : public QWizard
{
    Q_OBJECT
public:
    explicit FirstStartWizard(QWidget* parent);
    ~FirstStartWizard() override;

    // Runs the wizard modally; the settings store's first-start dialog.
    static bool ask(Settings::FirstStartAnswers& answers);

    int usecase;
    int language;
    int backend;
    QLabel* usecaseLabel;
    QLabel* languageLabel;
    QLabel* backendLabel;

private:
    struct Choice
    {
        QString text;
        int value;
    };

    QWizardPage* createIntroPage();
    QWizardPage* createUsecasePage();
    QWizardPage* createLanguagePage();
    QWizardPage* createBackendPage();
    QWizardPage* createConclusionPage();
    QWizardPage* createChoicePage(const QString& title, const QString& subTitle, const QString& caption,
                                  const QList<Choice>& choices, int& field, QLabel* summary);
};

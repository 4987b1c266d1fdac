#pragma once

#include <QObject>
#include <QString>

// Lets the user pick the user-interface language.
class LanguageChooser : public QObject
{
    Q_OBJECT
public:
    LanguageChooser() = delete;

    // "de", "en", or an empty string when the user cancels.
    static QString getItem();
};

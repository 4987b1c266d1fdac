/*
 * Asks for the language in a list that cannot be edited, with English preselected, and turns the
 * choice into a language code.
 */
#include "languagechooser.h"

#include <QInputDialog>
#include <QStringList>

QString LanguageChooser::getItem()
{
    const QString german = tr("German");
    const QStringList items{tr("English"), german};
    bool ok = false;
    const QString chosen = QInputDialog::getItem(nullptr, tr("Select Language"), tr("Language"), items, 0, false, &ok);
    if (!ok)
        return QString();
    // Compared with the same translated text that was listed, so the mapping holds in any
    // interface language; any other choice gives en.
    return chosen == german ? QStringLiteral("de") : QStringLiteral("en");
}

/*
 * Lists the weights of a family's styles through QFontDatabase and decides which font a font
 * dialog's result stores.
 */
#include "fontchoice.h"

#include <QFontDatabase>
#include <QtGlobal>

namespace FontChoice {

QList<int> listedWeights(const QString& family)
{
    QList<int> weights;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 needs a QFontDatabase object to ask for styles and weights.
    const QFontDatabase fonts;
    for (const QString& style : fonts.styles(family))
        weights << fonts.weight(family, style);
#else
    // Static in Qt 6, which no longer wants the object.
    for (const QString& style : QFontDatabase::styles(family))
        weights << QFontDatabase::weight(family, style);
#endif
    return weights;
}

QFont toStore(const QFont& stored, const QFont& offered, const QFont& chosen, const QList<int>& chosenWeights)
{
    // An unchanged choice keeps stored whole, with attributes the dialog could not show.
    if (chosen == offered)
        return stored;
    QFont font = chosen;
    // Example in Qt 6 weights: stored weight 300 and a chosen family listing only 400 and 700 give
    // chosen with weight 300; had 300 been listed, chosen's own weight would stand.
    if (!chosenWeights.contains(stored.weight()))
        font.setWeight(stored.weight());
    return font;
}

} // namespace FontChoice

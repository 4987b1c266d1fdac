#pragma once

#include <QFont>
#include <QList>

// What the font dialog's choice stores. The dialog lists an alias family such as "Sans Serif"
// with normal faces only and without the stored style hint, so it cannot show every stored font.
namespace FontChoice {

// The weights of the faces that the dialog lists for family.
QList<int> listedWeights(const QString& family);

// The font to store when the dialog, opened on stored, first showed offered and returned chosen,
// whose family lists faces of chosenWeights: stored itself when nothing was changed, else chosen,
// with stored's weight where the dialog listed no face of that weight.
QFont toStore(const QFont& stored, const QFont& offered, const QFont& chosen, const QList<int>& chosenWeights);

} // namespace FontChoice

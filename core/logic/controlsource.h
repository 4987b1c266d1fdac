#pragma once

#include <QString>

// The driver's words for a unit's control source, whose values are those of
// NCBModeDialog::NCBMode: 0 Automatic, 1 Scenario, 2 Remote Control, 3 Movement Detection.
namespace ControlSource {

// The mode named by a "getCS" answer ("ABC", "ASC", "AKC", "AMC", case included); -1 for any other.
int modeOfAnswer(const QString& answer);

// The "setCS" letter of a mode ("B", "S", "K", "M"); empty for a value outside 0..3.
QString letterOf(int mode);

} // namespace ControlSource

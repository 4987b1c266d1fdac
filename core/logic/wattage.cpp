#include "wattage.h"

#include <QRegularExpression>

namespace {
constexpr qlonglong maxWattage = 65535;
}

namespace Wattage {

Entry read(const QString& text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    Entry entry;
    const QString trimmed = text.trimmed();
    if (!wholeNumber.match(trimmed).hasMatch())
        return entry;
    bool fits = false;
    const qlonglong value = trimmed.toLongLong(&fits);
    // Digits beyond the 64-bit range are as far out of range as 70000.
    entry.shown = fits ? QString::number(value) : trimmed;
    entry.valid = fits && value >= 0 && value <= maxWattage;
    entry.watt = entry.valid ? int(value) : 0;
    return entry;
}

} // namespace Wattage

/*
 * Checks JSON numbers before they reach state. Both functions write out only on success, so
 * callers keep their defaults on bad input.
 */
#include "jsonread.h"

#include <cmath>

namespace JsonRead {

bool integer(const QJsonValue& value, int min, int max, int* out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // 2.5 fails as not whole, 256 fails for max 255.
    if (std::floor(number) != number || number < min || number > max)
        return false;
    *out = int(number);
    return true;
}

bool wholePart(const QJsonValue& value, double min, double max, qint64* out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // Written negated so that NaN fails too.
    if (!(number >= min && number <= max))
        return false;
    *out = qint64(std::trunc(number));
    return true;
}

} // namespace JsonRead

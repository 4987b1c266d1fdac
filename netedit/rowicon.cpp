/*
 * Caches each icon by path in a function-local static hash, so each path is read from the
 * resources only on its first request.
 */
#include "rowicon.h"

#include <QHash>

namespace RowIcon {

QIcon named(const QString& path)
{
    static QHash<QString, QIcon> icons;
    auto found = icons.find(path);
    if (found == icons.end())
        found = icons.insert(path, QIcon(path));
    return found.value();
}

} // namespace RowIcon

#include "sentinel.h"

// The per-login name of the main program; the guard releases it when the sentinel goes.
const QString Sentinel::name = QStringLiteral("$veltozem2$");

Sentinel::Sentinel()
    : handle(name)
    , isFirst(handle.isFirst())
{
}

#include "singleinstanceguard.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

SingleInstanceGuard::SingleInstanceGuard(const QString& name)
    : lock(std::make_unique<QLockFile>(lockFilePath(name)))
{
    // A lock is stale only when its process is gone, however long it has been held.
    lock->setStaleLockTime(0);
    // A guard that cannot be set up at all must not keep the program from running.
    first = lock->tryLock(0) || lock->error() != QLockFile::LockFailedError;
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::lockFilePath(const QString& name)
{
    // Without XDG_RUNTIME_DIR Qt would warn on stderr; the shared temporary directory then
    // needs the user in the file name to keep the claim per login.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!dir.isEmpty())
            return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
    }
    return QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::getuid()) + QStringLiteral(".lock");
}

#include "statefile.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
// Faster clocks would run past the range of the millisecond counts within hours.
constexpr double maxTimeScale = 1e6;
}

StateFile::StateFile(const QString& path)
    : filePath(path)
{
}

const QString& StateFile::path() const
{
    return filePath;
}

bool StateFile::load(QString* error)
{
    document = {};
    QFile file(filePath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!parsed.isObject()) {
        *error = parsed.isNull() ? parseError.errorString() : QStringLiteral("not a JSON object");
        return false;
    }
    document = parsed.object();
    return true;
}

bool StateFile::save(QString* error) const
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    file.write(QJsonDocument(document).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool StateFile::moveAside(QString* asidePath) const
{
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = filePath + QStringLiteral(".unreadable-%1").arg(n);
        if (QFile::exists(candidate))
            continue;
        if (!QFile::rename(filePath, candidate))
            return false;
        *asidePath = candidate;
        return true;
    }
    return false;
}

double StateFile::timeScale() const
{
    const double scale = document.value("timeScale").toDouble(1);
    return scale > 0 && scale <= maxTimeScale ? scale : 1;
}

NcbState StateFile::ncb(const QString& address) const
{
    return NcbState::fromJson(document.value("ncbs").toObject().value(address).toObject());
}

// Taken out of the document, the entries are not copied for each insert: a network of thousands
// of NCBs is saved in one pass.
void StateFile::setNcbs(const QVector<QPair<QString, NcbState>>& states)
{
    QJsonObject ncbs = document.take(QStringLiteral("ncbs")).toObject();
    for (const QPair<QString, NcbState>& entry : states)
        ncbs.insert(entry.first, entry.second.toJson());
    document.insert(QStringLiteral("ncbs"), ncbs);
}

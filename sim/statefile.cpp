/*
 * Validates, reads and writes the simulator's state document. load checks the file with
 * RegularFile, parses it and rejects any member whose type is wrong, keeping the parsed object
 * only when every check passes. The NCB edits replace or remove entries in that held object. save
 * turns the object into text, one compact line per member through lines(), joined() and text(),
 * and hands it to WholeFileWriter. moveAside renames a file that is of no use to a free numbered
 * name beside it.
 */
#include "statefile.h"

#include "regularfile.h"
#include "wholefilewriter.h"

#include <QFile>
#include <QJsonDocument>

namespace {

// Faster clocks would run past the range of the millisecond counts within hours.
constexpr double maxTimeScale = 1e6;

// One expected member of an NCB entry: its key, the JSON type it must have, and the phrase used in
// the problem text.
struct MemberType
{
    const char* key;
    QJsonValue::Type type;
    const char* typeName;
};

// Only the listed keys are checked: an entry may lack any of them, and unlisted members pass with
// any type.
const MemberType ncbMembers[] = {
    {"answers", QJsonValue::Bool, "a boolean"},    {"fail", QJsonValue::Object, "an object"},
    {"release", QJsonValue::String, "a string"},   {"maxBr", QJsonValue::Double, "a number"},
    {"cs", QJsonValue::String, "a string"},        {"ntx", QJsonValue::Double, "a number"},
    {"clockOffsetMs", QJsonValue::Double, "a number"}, {"scenery", QJsonValue::Array, "an array"},
    {"groups", QJsonValue::Array, "an array"},
};

// The first problem found ends the check, e.g. {"ntx":"3"} at address 1.1 gives "\"ntx\" of NCB
// 1.1 is not a number"; an entry that passes gives an empty string.
QString ncbEntryProblem(const QString& address, const QJsonValue& entry)
{
    if (!entry.isObject())
        return QStringLiteral("the entry of NCB %1 is not an object").arg(address);
    const QJsonObject ncb = entry.toObject();
    for (const MemberType& member : ncbMembers) {
        const QJsonValue value = ncb.value(QLatin1String(member.key));
        if (!value.isUndefined() && value.type() != member.type)
            return QStringLiteral("\"%1\" of NCB %2 is not %3").arg(QLatin1String(member.key), address,
                                                                      QLatin1String(member.typeName));
    }
    // An absent "groups" becomes an empty array here, so nothing is checked; a present non-array
    // was already refused by the loop above.
    for (const QJsonValue& group : ncb.value(QLatin1String("groups")).toArray()) {
        if (!group.isObject())
            return QStringLiteral("a group of NCB %1 is not an object").arg(address);
    }
    return {};
}

// `"key":value` in compact JSON.
QByteArray compactMember(const QString& key, const QJsonValue& value)
{
    // Serializes a one-member object such as {"ntx":3} and strips the outer braces, leaving
    // "ntx":3 with its JSON escaping kept.
    const QByteArray object = QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact);
    return object.mid(1, object.size() - 2);
}

} // namespace

// A member of the wrong type would read as its default and the next save would replace it.
QString StateFile::typeProblem(const QJsonObject& document)
{
    // Both may be absent; when present, each must be a number.
    for (const char* key : {"timeScale", "generation"}) {
        const QJsonValue number = document.value(QLatin1String(key));
        if (!number.isUndefined() && !number.isDouble())
            return QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key));
    }
    const QJsonValue ncbs = document.value(QLatin1String("ncbs"));
    if (!ncbs.isUndefined() && !ncbs.isObject())
        return QStringLiteral("\"ncbs\" is not an object");
    // An absent "ncbs" becomes an empty object, so the loop finds nothing.
    const QJsonObject entries = ncbs.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString problem = ncbEntryProblem(it.key(), it.value());
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

StateFile::StateFile(const QString& path)
    : filePath(path)
{
}

const QString& StateFile::path() const
{
    return filePath;
}

ReadOutcome StateFile::load(QString* error)
{
    // Cleared first, so a failed load leaves an empty state rather than the previous one.
    document = {};
    if (RegularFile::isAbsent(filePath))
        return ReadOutcome::Read;
    QByteArray bytes;
    // The size bound refuses an oversized file before any of it is parsed.
    const RegularFile::Problem fileProblem = RegularFile::read(filePath, largestBytes, bytes);
    if (fileProblem != RegularFile::Problem::None) {
        *error = RegularFile::reason(fileProblem);
        return ReadOutcome::Refused;
    }
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &parseError);
    // A null document means the text did not parse and gets the parser's message; valid JSON that
    // is an array or a scalar gets the fixed text.
    if (!parsed.isObject()) {
        *error = parsed.isNull() ? parseError.errorString() : QStringLiteral("not a JSON object");
        return ReadOutcome::Unusable;
    }
    const QString problem = typeProblem(parsed.object());
    if (!problem.isEmpty()) {
        *error = problem;
        return ReadOutcome::Unusable;
    }
    // Kept only after the type check, so the document never holds a member of the wrong type.
    document = parsed.object();
    return ReadOutcome::Read;
}

bool StateFile::save(QString* error) const
{
    const WholeFileWriter::Result result =
        WholeFileWriter::write(filePath, text(generation(), memberLines(), ncbLines()));
    *error = result.reason;
    return result.written;
}

QByteArray StateFile::lines(const QJsonObject& members)
{
    QByteArray text;
    // Members are separated by ",\n", so the last line has no trailing comma; an empty object
    // gives empty text.
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!text.isEmpty())
            text += ",\n";
        text += compactMember(it.key(), it.value());
    }
    return text;
}

QByteArray StateFile::joined(const QByteArray& lines, const QByteArray& moreLines)
{
    // The separator goes in only when both parts have text: "a" and "" give "a", while "a" and "b"
    // give "a", ",\n", "b".
    return lines.isEmpty() || moreLines.isEmpty() ? lines + moreLines : lines + ",\n" + moreLines;
}

// One line per NCB: far quicker to write and read than indented text, and still one to edit.
QByteArray StateFile::text(qint64 generation, const QByteArray& memberLines, const QByteArray& ncbLines)
{
    // A generation of 0 or below writes no line, and an absent one reads back as 0.
    const QByteArray generationLine = generation > 0 ? lines({{"generation", double(generation)}}) : QByteArray();
    // The "ncbs" block is always written, even with no entries, e.g. generation 3 with timeScale 1
    // gives lines for "generation":3, "timeScale":1, then "ncbs": { with one line per entry.
    return "{\n" + joined(joined(generationLine, memberLines), "\"ncbs\": {\n" + ncbLines + "\n}") + "\n}\n";
}

QByteArray StateFile::memberLines() const
{
    // Works on a copy so the document keeps both members; text() writes them itself.
    QJsonObject members = document;
    members.remove(QStringLiteral("ncbs"));
    members.remove(QStringLiteral("generation"));
    return lines(members);
}

qint64 StateFile::generation() const
{
    // An absent member gives 0, and a fractional value is truncated.
    return qint64(document.value(QLatin1String("generation")).toDouble());
}

QByteArray StateFile::ncbLines() const
{
    return lines(document.value(QLatin1String("ncbs")).toObject());
}

bool StateFile::moveAside(QString* asidePath) const
{
    return moveAside(filePath, asidePath);
}

bool StateFile::moveAside(const QString& path, QString* asidePath)
{
    // Takes the first free name from .unreadable-1 to .unreadable-999; when all are taken or the
    // rename fails, the result is false and asidePath is left unset.
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = path + QStringLiteral(".unreadable-%1").arg(n);
        if (QFile::exists(candidate))
            continue;
        if (!QFile::rename(path, candidate))
            return false;
        *asidePath = candidate;
        return true;
    }
    return false;
}

double StateFile::timeScale() const
{
    // An absent member gives 1, and so does zero, a negative value or one above maxTimeScale, e.g.
    // 2e6.
    const double scale = document.value("timeScale").toDouble(1);
    return scale > 0 && scale <= maxTimeScale ? scale : 1;
}

NcbState StateFile::ncb(const QString& address) const
{
    // An unknown address passes an empty object to NcbState::fromJson.
    return NcbState::fromJson(document.value("ncbs").toObject().value(address).toObject());
}

void StateFile::setNcbs(const QVector<QPair<QString, NcbState>>& states)
{
    // When an address appears twice in states, its later entry wins.
    QJsonObject entries;
    for (const QPair<QString, NcbState>& entry : states)
        entries.insert(entry.first, entry.second.toJson());
    setEntries(entries);
}

// Taken out of the document, the entries are not copied for each insert: a journal of thousands
// of NCBs is applied in one pass.
void StateFile::setEntries(const QJsonObject& entries)
{
    QJsonObject ncbs = document.take(QStringLiteral("ncbs")).toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        ncbs.insert(it.key(), it.value());
    // Put back unconditionally, so afterwards the document holds "ncbs" even if it had none
    // before.
    document.insert(QStringLiteral("ncbs"), ncbs);
}

void StateFile::removeNcbs(const QStringList& addresses)
{
    // Addresses without an entry are ignored.
    QJsonObject ncbs = document.take(QStringLiteral("ncbs")).toObject();
    for (const QString& address : addresses)
        ncbs.remove(address);
    document.insert(QStringLiteral("ncbs"), ncbs);
}

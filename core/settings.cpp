/*
 * Loads and saves the program's settings as JSON sections in one directory: general settings,
 * window and font settings, the controller records with their lamp-group areas, and a marker file
 * written last. load creates the data directory and runs the first start when the marker is
 * missing; otherwise it reads a section through load_direct. load_direct records in unreadSections
 * which non-empty files have not been read yet, so that a save never overwrites them. save writes
 * through WholeFileWriter to the directory of the last load. The records' file stamp lets
 * recordsAreCurrent tell whether the file on disk is the one last read or written. Read failures
 * throw std::runtime_error with a translated message.
 */
#include "settings.h"

#include "globals.h"
#include "groupsperunit.h"
#include "recordstext.h"
#include "regularfile.h"
#include "wholefilewriter.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>
#include <iterator>
#include <stdexcept>

void Settings::Coord2::move(const Offset& o)
{
    x += o.dx;
    y += o.dy;
}

double Settings::Coord2::distance(const Coord2& other) const
{
    return std::hypot(other.x - x, other.y - y);
}

Settings::Coord2& Settings::Area::getKnee(unsigned n)
{
    // Walks n nodes from the front, so n must be less than knees.size().
    return *std::next(knees.begin(), n);
}

void Settings::Area::addKnee(const Coord2& c, unsigned pos)
{
    // "Before the first corner" is passed as all bits set; a position past the last corner
    // appends rather than walking off the list.
    const std::size_t after = pos == std::numeric_limits<unsigned>::max()
        ? 0 : std::min<std::size_t>(std::size_t(pos) + 1, knees.size());
    // With corners A and B, pos 0 gives A, c, B; pos 5 gives A, B, c; and all bits set gives c, A,
    // B.
    knees.insert(std::next(knees.begin(), after), c);
}

void Settings::Area::move(const Offset& o)
{
    labelOffset.move(o);
    for (Coord2& knee : knees)
        knee.move(o);
}

namespace {
// One dialog callback serves every Settings object; without one set through setFirstStartDialog,
// firstStart throws as if the dialog were cancelled.
Settings::FirstStartDialog firstStartDialog;
}

Settings::Settings()
    : driver(defaultDriver)
    , monitorOpen(false)
{
}

void Settings::setFirstStartDialog(FirstStartDialog dialog)
{
    firstStartDialog = std::move(dialog);
}

bool Settings::hasDriver() const
{
    // A driver equal to defaultDriver, as the constructor sets it, counts as no driver.
    return !driver.empty() && driver != defaultDriver;
}

Settings::~Settings() = default;

bool Settings::recordsAreCurrent() const
{
    // Saves go to dir; a dir other than the data directory means the file is read anew.
    const QString path = sectionPath(dir, settings_t::ncb);
    // The records are current only after a load or save has set the stamp, while dir is the data
    // directory, and while the file's size and modification time still match; any later write that
    // changes either makes them stale.
    return !recordsStamp.path.isEmpty() && path == sectionPath(dataDirectory().toStdString(), settings_t::ncb)
        && recordsStamp == stampOf(path);
}

bool Settings::FileStamp::operator==(const FileStamp& other) const
{
    return path == other.path && size == other.size && modifiedMs == other.modifiedMs;
}

Settings::FileStamp Settings::stampOf(const QString& path)
{
    const QFileInfo file(path);
    // A missing path, or a path that is not a file, gets size and time -1, so its stamp equals
    // only another such stamp of the same path.
    if (!file.isFile())
        return FileStamp{path, -1, -1};
    return FileStamp{path, file.size(), file.lastModified().toMSecsSinceEpoch()};
}

namespace {

std::runtime_error failure(const QString& message)
{
    return std::runtime_error(message.toStdString());
}

std::string stringOf(const QJsonObject& top, const char* key)
{
    return top.value(QLatin1String(key)).toString().toStdString();
}

QJsonValue textOf(const std::string& text)
{
    return QString::fromStdString(text);
}

// Leaves the font alone when the key is missing or holds no valid font description.
void readFont(const QJsonObject& top, const char* key, QFont& font)
{
    const QJsonValue value = top.value(QLatin1String(key));
    QFont parsed = font;
    // fromString works on a copy, so a failed parse cannot leave the font half changed.
    if (value.isString() && parsed.fromString(value.toString()))
        font = parsed;
}

QColor colorOf(const QJsonValue& value)
{
    // A missing value, a non-string value or an unknown name gives an invalid QColor.
    return value.isString() ? QColor(value.toString()) : QColor();
}

}

const char* Settings::fileName(settings_t which)
{
    switch (which) {
    case settings_t::all:
        return "all.cnf";
    case settings_t::gen:
        return "gen.cnf";
    case settings_t::gui:
        return "gui.cnf";
    case settings_t::ncb:
        return "ncb.cnf";
    }
    // Reached only with a value outside the four sections.
    return "???.cnf";
}

QString Settings::sectionPath(const std::string& sectionDir, settings_t which)
{
    return QString::fromStdString(sectionDir) + QLatin1Char('/') + QLatin1String(fileName(which));
}

QString Settings::dataDirectory()
{
    // The location depends on the application and organization names set before the call.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void Settings::load(settings_t which)
{
    const QString dataDir = dataDirectory();
    // An empty location would otherwise mean the working directory.
    if (dataDir.isEmpty() || !QDir().mkpath(dataDir))
        throw failure(tr("Unable to create \"%1\"").arg(dataDir));
    // The marker file for the all section signals a finished first start, because save(all) writes
    // it after every other section.
    const bool marked = QFile::exists(sectionPath(dataDir.toStdString(), settings_t::all));
    // The first start belongs to the program's start: a section read later (the controller
    // records after a connection) must not replace the operator's files with a template.
    if (!marked && which == settings_t::all) {
        firstStart(dataDir);
        return;
    }
    // A load made while the marker exists clears the flag that a failed first start left set.
    if (marked)
        firstStartUnfinished = false;
    load_direct(dataDir.toStdString(), which);
}

void Settings::firstStart(const QString& dataDir)
{
    firstStartUnfinished = true;
    qDebug().noquote() << "First start for" << dataDir;
    FirstStartAnswers answers;
    // A missing dialog, or one that returns false, counts as cancelled, and firstStartUnfinished
    // stays set so that no save can follow.
    if (!firstStartDialog || !firstStartDialog(answers))
        throw failure(tr("FirstStartWizard cancelled"));

    // usecase 0 picks the halls templates and any other value the streets templates; both paths
    // are relative to the working directory.
    const std::string templateDir = answers.usecase != 0 ? "./templates/streets" : "./templates/halls";
    const std::string previousDir = dir;
    try {
        // Each load_direct sets dir to the template directory, which is why dir is restored when a
        // load fails.
        load_direct(templateDir, settings_t::gen);
        load_direct(templateDir, settings_t::gui);
        load_direct(templateDir, settings_t::ncb);
    } catch (...) {
        // Saves must never go into a template directory.
        dir = previousDir;
        throw;
    }
    // backend 1 picks the first driver path and any other value the second; language 0 gives "en"
    // and any other value "de".
    driver = answers.backend == 1 ? "./VeltoNCB.exe" : "./VeltoMOC.exe";
    language = answers.language != 0 ? "de" : "en";
    // Only from here on do saves point at the data directory; the flag is cleared before save(all)
    // so that it can write every section and then the marker.
    dir = dataDir.toStdString();
    firstStartUnfinished = false;
    save(settings_t::all);
}

void Settings::load_direct(const std::string& dir, settings_t which)
{
    if (which == settings_t::all) {
        // A failing section ends the call, so the sections after it stay unread too.
        markUnread(dir, settings_t::gui);
        markUnread(dir, settings_t::ncb);
        load_direct(dir, settings_t::gen);
        load_direct(dir, settings_t::gui);
        // The ncb section is then read by the code below, which handles its stamp.
        which = settings_t::ncb;
    }
    const QString path = sectionPath(dir, which);
    qDebug().noquote() << "Load from" << path;
    // dir is set before the read, so even after a failed read later saves go to this directory,
    // where unreadSections blocks the unread file.
    this->dir = dir;
    // The section is marked before the read and cleared only after the read succeeds, so a throw
    // leaves a non-empty file protected.
    markUnread(dir, which);

    switch (which) {
    case settings_t::gen:
        readGen(readSection(path));
        break;
    case settings_t::gui:
        readGui(readSection(path));
        break;
    case settings_t::ncb:
        // The stamp is cleared first, so a failed read leaves recordsAreCurrent false.
        recordsStamp = FileStamp();
        readNcbs(readSection(path), path);
        recordsStamp = stampOf(path);
        break;
    default:
        readSection(path);
        break;
    }
    unreadSections.erase(which);
}

// A missing or empty file holds nothing that a save could lose.
void Settings::markUnread(const std::string& sectionDir, settings_t which)
{
    const QFileInfo file(sectionPath(sectionDir, which));
    if (file.isFile() && file.size() > 0)
        unreadSections.insert(which);
    else
        unreadSections.erase(which);
}

QJsonObject Settings::readSection(const QString& path)
{
    QByteArray text;
    const RegularFile::Problem problem = RegularFile::read(path, RegularFile::anySize, text);
    if (problem != RegularFile::Problem::None)
        throw failure(tr("Unable to parse configuration file \"%1\": %2").arg(path, RegularFile::reason(problem)));
    // Everything from the first NUL byte on is dropped before parsing; e.g. JSON followed by zero
    // bytes still parses.
    const int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // A file whose top level is an array parses without error, and object() then gives an empty
    // object.
    if (error.error != QJsonParseError::NoError)
        throw failure(tr("Unable to parse configuration file \"%1\"").arg(path));
    return document.object();
}

void Settings::readGen(const QJsonObject& top)
{
    // Missing or non-string keys read as empty strings.
    driver = stringOf(top, "driver");
    picture = stringOf(top, "picture");
    language = stringOf(top, "language");
}

void Settings::readGui(const QJsonObject& top)
{
    readFont(top, "monitorfont", monitorFont);
    readFont(top, "headfont", headFont);
    readFont(top, "datafont", dataFont);
    readFont(top, "labelfont", labelFont);
    labelColor = colorOf(top.value(QLatin1String("labelcolor")));
    winGeometry = stringOf(top, "winGeometry");
    winState = stringOf(top, "winState");
    splitterState = stringOf(top, "splitterState");
    sceGeometry = stringOf(top, "sceGeometry");
    monGeometry = stringOf(top, "monGeometry");
    // A missing or non-boolean value reads as false.
    monitorOpen = top.value(QLatin1String("monitorOpen")).toBool(false);
    pctGeometry = stringOf(top, "pctGeometry");
}

void Settings::readNcbs(const QJsonObject& top, const QString& path)
{
    for (const QJsonValue& record : listOf(top, "ncbs", path))
        readRecord(record.toObject(), path);
}

void Settings::readRecord(const QJsonObject& record, const QString& path)
{
    const QJsonValue ipValue = record.value(QLatin1String("ip"));
    const QJsonArray ip = ipValue.toArray();
    if (!ipValue.isArray() || ip.size() != 2)
        throw failure(tr("Settings: Invalid IP address in NCB_Info"));
    // Each byte is the element's integer cut to 8 bits; e.g. 257 becomes 1 and a non-number
    // becomes 0.
    const std::uint8_t address[2] = {static_cast<std::uint8_t>(ip.at(0).toInt()),
                                     static_cast<std::uint8_t>(ip.at(1).toInt())};
    const std::uint16_t key = NCB_Registry::addressKey(address);
    // A first byte of 0 is refused along with a key already in ncbs.infos, and both give the
    // duplicate message.
    if (address[0] == 0 || ncbs.infos.count(key) != 0)
        throw failure(tr("Settings: Duplicate IP address in NCB_Info"));

    // The record is entered before its areas are read, so a throw further down leaves it in
    // ncbs.infos with only the areas read so far.
    NCB_Info& info = ncbs.infos.emplace(key, NCB_Info{}).first->second;
    info.ip[0] = address[0];
    info.ip[1] = address[1];
    const QJsonArray areas = listOf(record, "areas", path);
    for (const QJsonValue& area : areas)
        readArea(info, area.toObject(), path);
    info.since = stringOf(record, "since");
}

void Settings::readArea(NCB_Info& info, const QJsonObject& area, const QString& path)
{
    // Groups are numbered 1 to groupsPerUnit in the file and stored at index group - 1; a missing
    // or non-integer group reads as 0 and is refused.
    const int group = area.value(QLatin1String("group")).toInt(0);
    if (group < 1 || group > groupsPerUnit)
        throw failure(tr("Settings: Group number invalid"));
    std::shared_ptr<Area>& slot = info.areas[group - 1];
    // A second entry for the same group would replace the first, so it is refused.
    if (slot)
        throw failure(tr("Settings: Group number double"));
    slot = std::make_shared<Area>();
    slot->labelOffset = coordOf(area.value(QLatin1String("labelOffset")), group, path);
    const QJsonArray polygon = listOf(area, "polygon", path);
    for (const QJsonValue& knee : polygon)
        slot->knees.push_back(coordOf(knee, group, path));
}

// A missing list reads as empty; one of another type would be lost by the next save.
QJsonArray Settings::listOf(const QJsonObject& object, const char* key, const QString& path)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // E.g. "polygon": 5 throws, while a missing polygon gives an area without corners, which
    // RecordsText leaves out on the next save.
    if (!value.isUndefined() && !value.isArray())
        throw malformed(path, tr("\"%1\" is not a list").arg(QLatin1String(key)));
    return value.toArray();
}

// A missing coordinate reads as 0; one of another type would be saved as 0.
Settings::Coord2 Settings::coordOf(const QJsonValue& pointValue, int group, const QString& path)
{
    const QJsonObject point = pointValue.toObject();
    if (!pointValue.isUndefined() && !pointValue.isObject())
        throw malformed(path, tr("a point of group %1 is not an object").arg(group));
    Coord2 coord;
    for (const auto& axis : {std::make_pair("x", &coord.x), std::make_pair("y", &coord.y)}) {
        const QJsonValue value = point.value(QLatin1String(axis.first));
        // null counts as another type and throws; only a missing value or a number passes.
        if (!value.isUndefined() && !value.isDouble())
            throw malformed(path, tr("a coordinate of group %1 is not a number").arg(group));
        *axis.second = value.toDouble();
    }
    return coord;
}

std::runtime_error Settings::malformed(const QString& path, const QString& reason)
{
    return failure(tr("Unable to read configuration file \"%1\": %2").arg(path, reason));
}

void Settings::save(settings_t which) const
{
    // The next start runs the first start again and would replace whatever is written now.
    if (firstStartUnfinished)
        throw failure(tr("Unable to write file \"%1\": the first start was not finished")
                          .arg(sectionPath(dataDirectory().toStdString(), which)));
    switch (which) {
    case settings_t::all:
        save(settings_t::gen);
        save(settings_t::gui);
        save(settings_t::ncb);
        // The marker is written last, so it exists only after every other section was written; a
        // failing section throws before the marker is written.
        writeSection(which, {{QStringLiteral("timestamp"), QString::number(QDateTime::currentMSecsSinceEpoch())}});
        break;
    case settings_t::gen:
        writeSection(which, genObject());
        break;
    case settings_t::gui:
        writeSection(which, guiObject());
        break;
    case settings_t::ncb:
        // The records are written as text that RecordsText builds, not through a QJsonObject.
        writeSection(which, RecordsText::of(ncbs.infos));
        break;
    default:
        writeSection(which, QJsonObject());
        break;
    }
}

void Settings::removeSaveLeftovers()
{
    QStringList names;
    for (settings_t which : {settings_t::all, settings_t::gen, settings_t::gui, settings_t::ncb})
        names << QLatin1String(fileName(which));
    // Asks WholeFileWriter to remove what it may have left behind for the four section files in
    // the data directory.
    WholeFileWriter::removeLeftovers(dataDirectory(), names, WholeFileWriter::LeftoverWriters::Any);
}

QJsonObject Settings::genObject() const
{
    return {{QStringLiteral("driver"), textOf(driver)},
            {QStringLiteral("picture"), textOf(picture)},
            {QStringLiteral("language"), textOf(language)}};
}

QJsonObject Settings::guiObject() const
{
    // Fonts are stored as QFont::toString() descriptions, which readFont parses back with
    // fromString, and the colour as its name.
    return {{QStringLiteral("monitorfont"), monitorFont.toString()},
            {QStringLiteral("headfont"), headFont.toString()},
            {QStringLiteral("datafont"), dataFont.toString()},
            {QStringLiteral("labelfont"), labelFont.toString()},
            {QStringLiteral("labelcolor"), labelColor.name()},
            {QStringLiteral("winGeometry"), textOf(winGeometry)},
            {QStringLiteral("winState"), textOf(winState)},
            {QStringLiteral("splitterState"), textOf(splitterState)},
            {QStringLiteral("sceGeometry"), textOf(sceGeometry)},
            {QStringLiteral("monGeometry"), textOf(monGeometry)},
            {QStringLiteral("monitorOpen"), monitorOpen},
            {QStringLiteral("pctGeometry"), textOf(pctGeometry)}};
}

void Settings::writeSection(settings_t which, const QJsonObject& top) const
{
    writeSection(which, QJsonDocument(top).toJson(QJsonDocument::Indented));
}

void Settings::writeSection(settings_t which, const QByteArray& text) const
{
    // Without a directory the path would point at the file-system root.
    if (dir.empty())
        throw failure(tr("Unable to write file \"%1\"").arg(QLatin1String(fileName(which))));
    const QString path = sectionPath(dir, which);
    // A section that is non-empty on disk but unread is never overwritten; a successful
    // load_direct of it lifts the block.
    if (unreadSections.count(which) != 0)
        throw failure(unreadMessage(which, path));
    // A failed write leaves the previous file in place, and a FIFO, a device or a folder in the
    // file's place as it is.
    const WholeFileWriter::Result result = WholeFileWriter::write(path, text);
    if (!result.written)
        throw failure(tr("Unable to write file \"%1\": %2").arg(path, result.reason));
    if (which == settings_t::ncb)
        recordsStamp = stampOf(path);
}

QString Settings::unreadMessage(settings_t which, const QString& path)
{
    if (which == settings_t::ncb)
        return tr("Unable to write file \"%1\": its controller records were not read completely and would be lost")
            .arg(path);
    return tr("Unable to write file \"%1\": the settings in it were not read and would be lost").arg(path);
}

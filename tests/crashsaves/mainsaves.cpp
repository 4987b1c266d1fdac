// Saves the main program's settings files over and over until it is killed, switching between two
// sites: the save after linking a new controller or editing an area ("ncb.cnf"), those of the
// settings menu and the whole save at the end. Before, as the program does at its start, it
// removes what killed saves left in the data folder. "--prepare <reference>" writes each site
// once into <reference>/A and <reference>/B, and the first one into the data folder, then ends;
// "--start" only removes what killed saves left. Run by scripts/crash-saves.sh.
#include "globals.h"
#include "settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <exception>

namespace {

// Many controllers with an area for every group: a save takes long enough to be cut.
QByteArray ncbFile(bool edited)
{
    QStringList records;
    const int count = edited ? 201 : 200;
    for (int record = 0; record < count; ++record) {
        QStringList areas;
        for (int group = 1; group <= 16; ++group) {
            const int x = record * 10 + (edited && record == 0 && group == 1 ? 5 : 0);
            const QString corners = QStringLiteral(R"({"x": %1, "y": %2}, {"x": %3, "y": %2}, {"x": %3, "y": %4})")
                                        .arg(x)
                                        .arg(group * 10)
                                        .arg(x + 8)
                                        .arg(group * 10 + 8);
            areas << QStringLiteral(R"({"group": %1, "polygon": [%2]})").arg(group).arg(corners);
        }
        records << QStringLiteral(R"({"ip": [%1, %2], "since": "", "areas": [%3]})")
                       .arg(1 + record / 200)
                       .arg(1 + record % 200)
                       .arg(areas.join(QStringLiteral(", ")));
    }
    return QStringLiteral(R"({"ncbs": [%1]})").arg(records.join(QStringLiteral(", "))).toUtf8();
}

using Records = decltype(ncbs.infos);

struct Site
{
    QString recordsFolder; // of the "ncb.cnf" that holds its records
    std::string driver;
    QColor labelColor;
    Records records;
};

bool writeRecords(const QString& folder, const QByteArray& bytes)
{
    QFile file(folder + QStringLiteral("/ncb.cnf"));
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void readRecords(Settings& settings, Site& site)
{
    ncbs.infos.clear();
    settings.load_direct(site.recordsFolder.toStdString(), Settings::settings_t::ncb);
    site.records.swap(ncbs.infos);
}

void save(Settings& settings, Site& site, const QString& folder, Settings::settings_t which)
{
    settings.driver = site.driver;
    settings.labelColor = site.labelColor;
    settings.dir = folder.toStdString();
    ncbs.infos.swap(site.records);
    settings.save(which);
    ncbs.infos.swap(site.records);
}

int run(const QStringList& arguments)
{
    Settings::removeSaveLeftovers();
    if (arguments.value(1) == QLatin1String("--start"))
        return 0;
    const bool prepare = arguments.value(1) == QLatin1String("--prepare");
    const QString reference = arguments.value(prepare ? 2 : 1);
    if (reference.isEmpty()) {
        std::fprintf(stderr, "usage: crash_mainsaves [--prepare] <reference folder> | --start\n");
        return 2;
    }
    Site sites[] = {{reference + QStringLiteral("/records-A"), "./VeltoMOC.exe", Qt::red, {}},
                    {reference + QStringLiteral("/records-B"), "./VeltoNCB.exe", Qt::blue, {}}};
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (prepare && !(writeRecords(sites[0].recordsFolder, ncbFile(false))
                     && writeRecords(sites[1].recordsFolder, ncbFile(true)) && QDir().mkpath(dataDir)))
        return 1;
    Settings settings;
    for (Site& site : sites)
        readRecords(settings, site);
    if (prepare) {
        const QString targets[] = {reference + QStringLiteral("/A"), reference + QStringLiteral("/B"), dataDir};
        for (int index = 0; index < 3; ++index) {
            QDir().mkpath(targets[index]);
            save(settings, sites[index % 2], targets[index], Settings::settings_t::all);
        }
        return 0;
    }
    for (unsigned round = 0;; ++round) {
        Site& site = sites[round % 2];
        save(settings, site, dataDir, Settings::settings_t::ncb);
        save(settings, site, dataDir, Settings::settings_t::gui);
        save(settings, site, dataDir, Settings::settings_t::all);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltozem2"));
    try {
        return run(QCoreApplication::arguments());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

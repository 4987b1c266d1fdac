// Helpers of the benchmarks for city-sized sites: controllers on LRR ports with 16 areas each,
// their settings files in a data directory of their own, and their units in the registry.
#pragma once

#include "filecontent.h"
#include "globals.h"
#include "groupsperunit.h"
#include "paintwaiting.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace CitySite {

constexpr int kneesPerArea = 8;

// Controller i has the address [1 + i / 250, 1 + i % 250], as an LRR device of its master.
inline int masterOf(int unit) { return 1 + unit / 250; }
inline int submasterOf(int unit) { return 1 + unit % 250; }

// What a site stores of its areas: none, or octagons as large as areas a user sees and clicks,
// tens of pixels across on the screen, so that on the larger sites they overlap their neighbours.
enum class Areas { None, Clickable };

constexpr double areaRadius = 110;

// The areas lie on a square grid over the 4096 x 4096 picture, row by row, unit after unit.
inline int cellsPerRow(int units)
{
    return int(std::ceil(std::sqrt(double(units) * groupsPerUnit)));
}

// Octagons around each cell centre.
inline QJsonObject areaObject(int unit, int group, int units)
{
    const int cells = cellsPerRow(units);
    const double cell = 4096.0 / cells;
    const int n = unit * groupsPerUnit + group;
    const double cx = (n % cells + 0.5) * cell;
    const double cy = (n / cells + 0.5) * cell;
    QJsonArray polygon;
    for (int k = 0; k < kneesPerArea; ++k) {
        const double angle = 2 * M_PI * k / kneesPerArea;
        polygon.append(
            QJsonObject{{"x", cx + areaRadius * std::cos(angle)}, {"y", cy + areaRadius * std::sin(angle)}});
    }
    return {{"group", group + 1},
            {"labelOffset", QJsonObject{{"x", cx - areaRadius}, {"y", cy - areaRadius}}},
            {"polygon", polygon}};
}

inline QByteArray siteRecords(int units, Areas areas)
{
    QJsonArray records;
    for (int unit = 0; unit < units; ++unit) {
        QJsonArray stored;
        for (int group = 0; areas != Areas::None && group < groupsPerUnit; ++group)
            stored.append(areaObject(unit, group, units));
        records.append(QJsonObject{{"ip", QJsonArray{masterOf(unit), submasterOf(unit)}}, {"since", ""}, {"areas", stored}});
    }
    return QJsonDocument(QJsonObject{{"ncbs", records}}).toJson(QJsonDocument::Indented);
}

inline QByteArray networkOf(int units)
{
    QJsonArray ports;
    for (int first = 0; first < units; first += 250) {
        QJsonArray devices;
        for (int unit = first; unit < std::min(units, first + 250); ++unit)
            devices.append(QJsonObject{{"submaster_id", submasterOf(unit)}});
        ports.append(QJsonObject{{"name", QStringLiteral("COM%1").arg(masterOf(first) + 1)}, {"type", "lrr"},
                                 {"master_id", masterOf(first)}, {"ncbs", devices}});
    }
    return QJsonDocument(QJsonObject{{"net", ports}}).toJson();
}

inline double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Puts unit i of the site into the registry, at its address, as the driver's link would.
inline NCB& registerUnit(int unit)
{
    ncbs.units.emplace_back(unit);
    ncbs.byChannel.emplace(unit, unsigned(unit));
    NCB& ncb = ncbs.units.back();
    ncb.ip[0] = std::uint8_t(masterOf(unit));
    ncb.ip[1] = std::uint8_t(submasterOf(unit));
    ncbs.byAddress.emplace(ncb.addressKey(), unsigned(unit));
    return ncb;
}

// A data directory of its own with the settings files of a site of the given size, and the
// simulator's network of the same controllers.
class SiteFiles
{
public:
    // An empty site has the controllers but no stored areas.
    SiteFiles(int units, Areas areas)
    {
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QDir().mkpath(dataDir);
        QDir().mkpath(home.filePath(QStringLiteral("data/veltoncb")));
        writeFile(dataDir + "/all.cnf", R"({"timestamp": "1"})");
        writeFile(dataDir + "/gen.cnf", R"({"driver": "", "language": "en", "picture": ""})");
        writeFile(dataDir + "/gui.cnf", "{}");
        records = siteRecords(units, areas);
        writeFile(ncbPath(), records);
        writeFile(home.filePath(QStringLiteral("data/veltoncb/config.net")), networkOf(units));
    }

    QString ncbPath() const { return dataDir + "/ncb.cnf"; }
    QString homePath() const { return home.path(); }

    QTemporaryDir home;
    QString dataDir;
    QByteArray records;
};

// Closes every message box as soon as it shows: the connection toast would stay ten seconds.
class BoxCloser : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
        return false;
    }
};

} // namespace CitySite

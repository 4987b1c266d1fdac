#include "networkconfig.h"

#include "jsonread.h"
#include "networkfile.h"
#include "regularfile.h"
#include "wholefilewriter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>
#include <QVector>

#include <algorithm>

QString ChannelSpec::address() const
{
    return QStringLiteral("%1.%2").arg(ip0).arg(ip1);
}

namespace {

QSet<int> lrrMasterIds(const QJsonArray& ports)
{
    QSet<int> ids;
    for (const QJsonValue& port : ports) {
        const QJsonObject object = port.toObject();
        if (object.value("type").toString() == "lrr")
            ids.insert(object.value("master_id").toInt());
    }
    return ids;
}

// The editor lists its ports by name in the system locale's collation, as QTreeWidget sorts
// them, and saves them in that order: in it, the file comes back unchanged from a save there
// and the channels keep their numbers.
QJsonArray inEditorOrder(QVector<QJsonObject> ports)
{
    std::stable_sort(ports.begin(), ports.end(), [](const QJsonObject& left, const QJsonObject& right) {
        return QString::localeAwareCompare(left.value("name").toString(), right.value("name").toString()) < 0;
    });
    QJsonArray ordered;
    for (const QJsonObject& port : qAsConst(ports))
        ordered.append(port);
    return ordered;
}

// With the keys that the editor writes for each port type and its initial retries and delay.
// The direct port is the one the editor adds on a computer without adapters: opened there, the
// file merges into the editor's own port instead of gaining a second direct controller.
QJsonObject builtInSite()
{
    const QJsonObject direct{{"name", "auto"}, {"type", "direct"}};
    const QJsonObject lrr{{"name", "COM2"},
                          {"type", "lrr"},
                          {"master_id", 2},
                          {"retries", 5},
                          {"delay", 5000},
                          {"ncbs", QJsonArray{QJsonObject{{"submaster_id", 2}},
                                              QJsonObject{{"submaster_id", 3}},
                                              QJsonObject{{"submaster_id", 4}}}}};
    return {{"net", inEditorOrder({direct, lrr})}};
}

} // namespace

QString NetworkConfig::folder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/veltoncb");
    QDir().mkpath(path);
    return path;
}

QString NetworkConfig::filePath()
{
    return folder() + QStringLiteral("/config.net");
}

ReadOutcome NetworkConfig::load(const QString& path, QString* error)
{
    specs.clear();
    QByteArray bytes;
    const RegularFile::Problem problem = RegularFile::read(path, NetworkFile::largestBytes, bytes);
    if (problem != RegularFile::Problem::None) {
        *error = RegularFile::reason(problem);
        return ReadOutcome::Refused;
    }
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (document.isNull()) {
        *error = parseError.errorString();
        return ReadOutcome::Unusable;
    }
    const QJsonValue ports = document.object().value("net");
    if (!ports.isArray()) {
        *error = QStringLiteral("\"net\" is not a list of ports");
        return ReadOutcome::Unusable;
    }
    return readPorts(ports.toArray(), error) ? ReadOutcome::Read : ReadOutcome::Unusable;
}

bool NetworkConfig::readPorts(const QJsonArray& ports, QString* error)
{
    QSet<int> takenFirstBytes = lrrMasterIds(ports);
    int nextDirect = 1;
    for (const QJsonValue& portValue : ports) {
        if (!portValue.isObject()) {
            *error = QStringLiteral("Port structure is not an object");
            return false;
        }
        const QJsonObject port = portValue.toObject();
        const QString name = port.value("name").toString();
        const QString type = port.value("type").toString();
        if (type == "ignored")
            continue;
        if (type == "direct") {
            while (takenFirstBytes.contains(nextDirect))
                ++nextDirect;
            if (nextDirect > 255) {
                *error = QStringLiteral("No address left for direct port \"%1\"").arg(name);
                return false;
            }
            takenFirstBytes.insert(nextDirect);
            specs.append({name, quint8(nextDirect), 1, false});
            continue;
        }
        if (type != "lrr") {
            *error = QStringLiteral("Invalid port type \"%1\"").arg(type);
            return false;
        }
        int masterId = 0;
        // The master id is the first address byte, which is never 0.
        if (!JsonRead::integer(port.value("master_id"), 1, 255, &masterId)) {
            *error = QStringLiteral("Invalid master_id of port \"%1\"").arg(name);
            return false;
        }
        for (const QJsonValue& device : port.value("ncbs").toArray()) {
            int submasterId = 0;
            if (!JsonRead::integer(device.toObject().value("submaster_id"), 1, 255, &submasterId)) {
                *error = QStringLiteral("Invalid submaster_id on port \"%1\"").arg(name);
                return false;
            }
            specs.append({name, quint8(masterId), quint8(submasterId), true});
        }
    }
    return true;
}

void NetworkConfig::useBuiltInSite()
{
    specs.clear();
    // One description for what is simulated and what is written: it cannot fail to read.
    QString unused;
    readPorts(builtInSite().value("net").toArray(), &unused);
}

bool NetworkConfig::writeBuiltInSite(const QString& path, QString* error)
{
    // Whole or not at all: a file cut short would stop every later start and the editor.
    const WholeFileWriter::Result result = WholeFileWriter::write(
        path, QJsonDocument(builtInSite()).toJson(QJsonDocument::Indented), WholeFileWriter::LineEnds::Native);
    *error = result.reason;
    return result.written;
}

const QVector<ChannelSpec>& NetworkConfig::channels() const
{
    return specs;
}

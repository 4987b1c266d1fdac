// The settings files in a data folder of their own, with a folder for files to load from.
#pragma once

#include "constrainedsave.h"
#include "filecontent.h"
#include "firststartwizard.h"
#include "globals.h"
#include "modalanswerer.h"
#include "settings.h"
#include "specialpaths.h"
#include "testpaths.h"

#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
using settings_t = Settings::settings_t;

using Files = QMap<QString, QByteArray>;

// Every file below dir with its content, by path relative to dir.
inline Files filesBelow(const QString& dir)
{
    Files files;
    // Hidden files count too, and subfolders are walked; keys are relative to dir, so two trees
    // compare equal wherever they lie.
    QDirIterator entries(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        files.insert(QDir(dir).relativeFilePath(path), fileBytes(path));
    }
    return files;
}

// Runs the call and returns the message it threw, or an empty text.
template <typename Call>
QString failureOf(Call call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

// One text per record of ncbs.infos, joined by " | ": its key, "=" and the two address bytes, then
// " since" and the date when one is set, then each stored area; hallsNcb's record gives its key
// followed by "=2.3 since 202401021530".
inline QString describeInfos()
{
    QStringList records;
    for (const auto& entry : ncbs.infos) {
        const NCB_Info& info = entry.second;
        QString text = QStringLiteral("%1=%2.%3").arg(entry.first).arg(info.ip[0]).arg(info.ip[1]);
        if (!info.since.empty())
            text += QStringLiteral(" since ") + QString::fromStdString(info.since);
        for (int index = 0; index < 16; ++index) {
            const auto& area = info.areas[index];
            if (!area)
                continue;
            QStringList knees;
            for (const Settings::Coord2& knee : area->knees)
                knees << QStringLiteral("%1,%2").arg(knee.x).arg(knee.y);
            // The area's index is printed plus one, then its label offset and its knees in order:
            // index 2 with offset 1,2 and one knee 3,4 gives " g3@1,2[3,4]".
            text += QStringLiteral(" g%1@%2,%3[%4]")
                        .arg(index + 1)
                        .arg(area->labelOffset.x)
                        .arg(area->labelOffset.y)
                        .arg(knees.join(QLatin1Char(' ')));
        }
        records << text;
    }
    return records.join(QStringLiteral(" | "));
}

inline QString ncbFile(const QByteArray& records)
{
    // Wraps record objects, already joined by commas, into an ncb.cnf document: {"ip": [1, 1]}
    // gives {"ncbs": [{"ip": [1, 1]}]}.
    return QStringLiteral("{\"ncbs\": [%1]}").arg(QString::fromUtf8(records));
}

// Answers the next first-start wizard: the choices go to the pages after the first, in order.
inline void answerWizard(ModalAnswerer& answerer, const QStringList& choices, bool finish)
{
    answerer.answerNext<FirstStartWizard>([choices, finish](FirstStartWizard* wizard) {
        // Choice i goes to the combo box of page i + 1, so the first page takes none; a text the
        // combo lacks makes findText give -1, which leaves no item selected.
        const QList<int> pages = wizard->pageIds();
        for (int i = 0; i < choices.size(); ++i) {
            auto* combo = wizard->page(pages.at(i + 1))->findChild<QComboBox*>();
            combo->setCurrentIndex(combo->findText(choices.at(i)));
        }
        if (finish)
            wizard->accept();
        else
            wizard->reject();
    });
}

// The pictures are relative paths; writeTemplates makes fixtureDir the current folder, the one
// that holds templates/.
const QByteArray streetsGen = R"({"driver": "template", "picture": "./templates/streets/s.png", "language": "xx"})";
const QByteArray hallsGen = R"({"driver": "template", "picture": "./templates/halls/h.png", "language": "xx"})";
const QByteArray streetsGui = R"({"labelcolor": "#112233", "winGeometry": "c3RyZWV0"})";
const QByteArray hallsGui = R"({"labelcolor": "#445566", "winGeometry": "aGFsbA=="})";
// The two templates differ in every file, and only streets stores an area and only halls a since
// date, so a test can tell which one was loaded.
const QByteArray streetsNcb = R"({"ncbs": [{"ip": [1, 1], "areas": [{"group": 2, "labelOffset": {"x": 1, "y": 2}, "polygon": [{"x": 3, "y": 4}]}]}]})";
const QByteArray hallsNcb = R"({"ncbs": [{"ip": [2, 3], "since": "202401021530", "areas": []}]})";

class SettingsFilesTest : public QObject
{
protected:
    void setUpCase()
    {
        QVERIFY(home.isValid());
        // Both XDG folders must point into home before writableLocation is asked, so that the data
        // folder lands inside the temporary folder, as the QVERIFY checks.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QVERIFY(dataDir.startsWith(home.path()));
        fixtureDir = home.filePath(QStringLiteral("fixture"));
        // Kept so that tearDown can undo the change of current folder made by writeTemplates.
        startDir = QDir::currentPath();
        Settings::setFirstStartDialog(&FirstStartWizard::ask);
    }

    void setUp()
    {
        // Each case starts with no data folder, an empty fixture folder and no records; the data
        // folder is not recreated here.
        QDir(dataDir).removeRecursively();
        QDir(fixtureDir).removeRecursively();
        QDir().mkpath(fixtureDir);
        ncbs.infos.clear();
    }

    void tearDown()
    {
        QDir::setCurrent(startDir);
        // Records are cleared after the case too, so the global registry carries none of them into
        // the next case.
        ncbs.infos.clear();
    }

    QString dataPath(const QString& name) const { return dataDir + QLatin1Char('/') + name; }
    QString fixturePath(const QString& name) const { return fixtureDir + QLatin1Char('/') + name; }
    void writeTemplates()
    {
        QDir::setCurrent(fixtureDir);
        writeFile(fixturePath(QStringLiteral("templates/streets/gen.cnf")), streetsGen);
        writeFile(fixturePath(QStringLiteral("templates/streets/gui.cnf")), streetsGui);
        writeFile(fixturePath(QStringLiteral("templates/streets/ncb.cnf")), streetsNcb);
        writeFile(fixturePath(QStringLiteral("templates/halls/gen.cnf")), hallsGen);
        writeFile(fixturePath(QStringLiteral("templates/halls/gui.cnf")), hallsGui);
        writeFile(fixturePath(QStringLiteral("templates/halls/ncb.cnf")), hallsNcb);
    }

    QTemporaryDir home;
    QString dataDir;
    QString fixtureDir;
    QString startDir;
};

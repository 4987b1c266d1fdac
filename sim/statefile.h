#pragma once

#include "ncbstate.h"
#include "readoutcome.h"

#include <QByteArray>
#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The simulator's memory between processes, a JSON file beside "config.net":
//   {"generation": 3,                 the count of whole saves, which journal records carry
//    "timeScale": 1,                  test switch: the simulated clocks run this many times faster
//    "ncbs": {"1.1": {                one entry per NCB address "<ip0>.<ip1>"
//        "answers": true,             test switch: false = no connect_indication, requests end in 4104
//        "fail": {"getMaxBr": 4098},  test switch: a command that ends with this error code
//        "release", "maxBr", "cs", "ntx", "clockOffsetMs", "scenery": [records],
//        "groups": [16 x {"watt", "br", "totalFull", "totalDimmed", "periodFull", "periodDimmed"}]}}}
// Entries of NCBs that are not in the present network are kept untouched. Every save replaces
// the file whole or not at all; the changes between saves go to a journal beside it
// (StateJournal). Values out of their range read as their defaults; a member of the wrong type
// makes the file unusable, as text that does not parse does. A file larger than the state of the
// largest network is refused unread.
class StateFile
{
public:
    // The largest network the editor makes holds 255 x 255 NCBs, whose entries, every value at
    // its widest but without switch points, take 5747 bytes each: 374 MB.
    static constexpr qint64 largestBytes = 384 * 1024 * 1024;

    explicit StateFile(const QString& path);

    const QString& path() const;
    // Nothing at the path is an empty state; a file refused or of no use gives a reason.
    ReadOutcome load(QString* error);
    bool save(QString* error) const;
    // Renames the file to a free name beside it, which goes to asidePath; false when it cannot.
    bool moveAside(QString* asidePath) const;
    static bool moveAside(const QString& path, QString* asidePath);
    // Empty when the members of a state, or of a journal's record, have their types.
    static QString typeProblem(const QJsonObject& document);

    double timeScale() const;
    // Counts the whole saves; a journal's records of an earlier one are older than the file.
    qint64 generation() const;
    NcbState ncb(const QString& address) const;
    // Replaces the entries of the given addresses, keeping those of others.
    void setNcbs(const QVector<QPair<QString, NcbState>>& states);
    void setEntries(const QJsonObject& entries);
    void removeNcbs(const QStringList& addresses);

    // The file's text, one line per NCB: the generation, the other top-level members but "ncbs",
    // and the NCB entries, each as the lines of lines().
    QByteArray memberLines() const;
    QByteArray ncbLines() const;
    // One `"key":value` line of compact JSON per member.
    static QByteArray lines(const QJsonObject& members);
    static QByteArray joined(const QByteArray& lines, const QByteArray& moreLines);
    static QByteArray text(qint64 generation, const QByteArray& memberLines, const QByteArray& ncbLines);

private:
    QString filePath;
    QJsonObject document;
};

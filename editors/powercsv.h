#pragma once

#include "powerconsumptioninfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// The power table as the CSV file that Save and Export write.
namespace PowerCsv {

// One line of the power table: the group's name, the period start of the group's own unit
// (null when never cleared) and its record.
struct TableRow
{
    QString name;
    QDateTime since;
    PowerConsumptionInfo record;
};

// The power table as CSV text: UTF-8, ';' between fields, every line ended by a line feed;
// a header line of the group title and the quoted column titles (line breaks as blanks,
// quotes doubled), then one line per row. A row without lamp power holds only its name
// and its brightness.
QByteArray text(const QString& groupTitle, const QStringList& columnTitles, const std::vector<TableRow>& rows);

// The path Save writes for the name chosen in the file dialog: ".csv" is appended unless
// the text after the last '.' is exactly "csv".
QString savePath(const QString& chosen);

} // namespace PowerCsv

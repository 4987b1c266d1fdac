/*
 * Builds the power table's CSV bytes: headerLine and one dataLine per row are joined with line
 * feeds by text, then encoded as UTF-8; savePath settles the file name Save writes.
 */
#include "powercsv.h"

#include "powerfigures.h"

namespace {

const QLatin1Char separator(';');
const QString sinceFormat = QStringLiteral("dd.MM.yyyy hh:mm");

// Example: a title a, line break, "b" becomes a "b" after the replacements and is then wrapped as
// "a ""b""".
QString quotedTitle(QString title)
{
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    title.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + title + QLatin1Char('"');
}

QString headerLine(const QString& groupTitle, const QStringList& columnTitles)
{
    // The group title goes in as it is, unquoted, unlike the column titles.
    QStringList fields{groupTitle};
    for (const QString& title : columnTitles)
        fields << quotedTitle(title);
    return fields.join(separator);
}

QString dataLine(const PowerCsv::TableRow& row)
{
    const PowerFigures::Figures figures = PowerFigures::ofRecord(row.record);
    const QString percent = QString::number(figures.brightnessPercent);
    // Without lamp power every figure but the brightness stays empty, yet the line keeps eleven
    // fields so the columns line up.
    if (row.record.watt == 0)
        return QStringList{row.name, {}, {}, percent, {}, {}, {}, {}, {}, {}, {}}.join(separator);
    return QStringList{row.name,
                       QString::number(figures.watt),
                       QString::number(figures.dimmedWatt),
                       percent,
                       QString::number(figures.totalFull),
                       QString::number(figures.totalDimmed),
                       QString::number(figures.totalSaving),
                       row.since.isNull() ? QString() : row.since.toString(sinceFormat),
                       QString::number(figures.periodFull),
                       QString::number(figures.periodDimmed),
                       QString::number(figures.periodSaving)}
        .join(separator);
}

}

namespace PowerCsv {

QByteArray text(const QString& groupTitle, const QStringList& columnTitles, const std::vector<TableRow>& rows)
{
    QString csv = headerLine(groupTitle, columnTitles) + QLatin1Char('\n');
    for (const TableRow& row : rows)
        csv += dataLine(row) + QLatin1Char('\n');
    return csv.toUtf8();
}

QString savePath(const QString& chosen)
{
    const int dot = chosen.lastIndexOf(QLatin1Char('.'));
    // Only the text after the last dot counts, compared case-sensitively: "a.CSV" becomes
    // "a.CSV.csv".
    const QString extension = dot < 0 ? QString() : chosen.mid(dot + 1);
    if (extension == QLatin1String("csv"))
        return chosen;
    return chosen + QStringLiteral(".csv");
}

} // namespace PowerCsv

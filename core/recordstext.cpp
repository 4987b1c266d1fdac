/*
 * Writes the controller records as indented JSON text by hand, with four spaces per nesting level,
 * so the bytes match what an indented QJsonDocument writes. of() walks the records in key order
 * and hands each to appendRecord, which writes the record's areas that have corners, then its two
 * address bytes, then its since string. appendArea and appendPoint nest below it, each taking the
 * depth passed down. Numbers go through jsonNumber and strings through jsonString, so both come
 * out as the JSON writer spells them.
 */
#include "recordstext.h"

#include "groupsperunit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace {

// A string as the JSON writer escapes it, quotes included.
QByteArray jsonString(const std::string& text)
{
    // A one-element array is written compactly, e.g. ["ab"], and cutting off the first and last
    // byte leaves the escaped string with its quotes.
    const QByteArray array =
        QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

void appendIndent(QByteArray& text, int depth)
{
    text.append(4 * depth, ' ');
}

void appendPoint(QByteArray& text, const Settings::Coord2& point, int depth)
{
    text += "{\n";
    appendIndent(text, depth + 1);
    text += "\"x\": " + RecordsText::jsonNumber(point.x) + ",\n";
    appendIndent(text, depth + 1);
    text += "\"y\": " + RecordsText::jsonNumber(point.y) + '\n';
    appendIndent(text, depth);
    text += '}';
}

void appendArea(QByteArray& text, int group, const Settings::Area& area, int depth)
{
    text += "{\n";
    appendIndent(text, depth + 1);
    text += "\"group\": " + QByteArray::number(group) + ",\n";
    appendIndent(text, depth + 1);
    text += "\"labelOffset\": ";
    appendPoint(text, area.labelOffset, depth + 1);
    text += ",\n";
    appendIndent(text, depth + 1);
    text += "\"polygon\": [\n";
    bool first = true;
    for (const Settings::Coord2& knee : area.knees) {
        if (!first)
            text += ",\n";
        first = false;
        appendIndent(text, depth + 2);
        appendPoint(text, knee, depth + 2);
    }
    text += '\n';
    appendIndent(text, depth + 1);
    text += "]\n";
    appendIndent(text, depth);
    text += '}';
}

void appendRecord(QByteArray& text, const NCB_Info& record, int depth)
{
    text += "{\n";
    appendIndent(text, depth + 1);
    text += "\"areas\": [\n";
    bool first = true;
    for (int index = 0; index < groupsPerUnit; ++index) {
        const std::shared_ptr<Settings::Area>& area = record.areas[index];
        // Areas that are missing or have no corners are left out, and index is written as group
        // number index + 1, e.g. index 0 as group 1.
        if (!area || area->knees.empty())
            continue;
        if (!first)
            text += ",\n";
        first = false;
        appendIndent(text, depth + 2);
        appendArea(text, index + 1, *area, depth + 2);
    }
    // Only a non-empty list ends its last element with a newline before the closing bracket's
    // indent.
    if (!first)
        text += '\n';
    appendIndent(text, depth + 1);
    text += "],\n";
    appendIndent(text, depth + 1);
    text += "\"ip\": [\n";
    appendIndent(text, depth + 2);
    text += QByteArray::number(record.ip[0]) + ",\n";
    appendIndent(text, depth + 2);
    text += QByteArray::number(record.ip[1]) + '\n';
    appendIndent(text, depth + 1);
    text += "],\n";
    appendIndent(text, depth + 1);
    text += "\"since\": " + jsonString(record.since) + '\n';
    appendIndent(text, depth);
    text += '}';
}

} // namespace

namespace RecordsText {

QByteArray jsonNumber(double value)
{
    // Infinities and NaN have no JSON form and become null.
    if (!std::isfinite(value))
        return "null";
    // Negative zero compares equal to 0, so it is written as plain 0.
    if (value == 0)
        return "0";
    // Whole numbers below 2^64 are written without an exponent.
    const bool whole = value == std::trunc(value) && std::fabs(value) < 18446744073709551616.0;
    // FloatingPointShortest gives the fewest digits that read back to the same double; e.g. 3.0 is
    // whole and written as 3 with 'f', while 0.5 takes 'g' and is written as 0.5.
    return QByteArray::number(value, whole ? 'f' : 'g', QLocale::FloatingPointShortest);
}

QByteArray of(const std::map<std::uint16_t, NCB_Info>& records)
{
    // The top-level object and the ncbs list take depths 0 and 1 here, so each record starts at
    // depth 2.
    QByteArray text = "{\n    \"ncbs\": [\n";
    bool first = true;
    for (const auto& entry : records) {
        if (!first)
            text += ",\n";
        first = false;
        appendIndent(text, 2);
        appendRecord(text, entry.second, 2);
    }
    if (!first)
        text += '\n';
    text += "    ]\n}\n";
    return text;
}

} // namespace RecordsText

/*
 * Reads and writes a group's power record text. decode matches the whole text against pat and
 * reads each captured field as hex. encode writes the fields back as zero-padded lowercase hex,
 * separated by ';'. kWh turns a counter into energy.
 */
#include "powerconsumptioninfo.h"

#include <iomanip>
#include <sstream>

const PowerConsumptionInfo PowerConsumptionInfo::Null{};

const std::regex PowerConsumptionInfo::pat(
    "^([[:xdigit:]]{12});([[:xdigit:]]{12});([[:xdigit:]]{12});([[:xdigit:]]{12});([[:xdigit:]]{4});([[:xdigit:]]{2})$",
    std::regex::ECMAScript);

namespace {

std::uint64_t hexField(const std::ssub_match& field)
{
    // pat lets only hex digits into a field, at most 12 of them, so each value fits 48 bits.
    return std::stoull(field.str(), nullptr, 16);
}

void writeHex(std::ostream& out, std::uint64_t value, int width)
{
    // setw only pads: a value that needs more digits than width is written in full.
    out << std::setw(width) << std::setfill('0') << value;
}

}

bool PowerConsumptionInfo::decode(const std::string& text)
{
    std::smatch fields;
    if (!std::regex_match(text, fields, pat))
        return false;
    totalFull = hexField(fields[1]);
    totalDimmed = hexField(fields[2]);
    periodFull = hexField(fields[3]);
    periodDimmed = hexField(fields[4]);
    watt = hexField(fields[5]) & 0xFFFF;
    brightness = hexField(fields[6]) & 0xFF;
    return true;
}

std::string PowerConsumptionInfo::encode() const
{
    std::ostringstream out;
    out << std::hex;
    writeHex(out, totalFull, 12);
    out << ';';
    writeHex(out, totalDimmed, 12);
    out << ';';
    writeHex(out, periodFull, 12);
    out << ';';
    writeHex(out, periodDimmed, 12);
    out << ';';
    writeHex(out, watt, 4);
    out << ';';
    writeHex(out, brightness, 2);
    return out.str();
}

std::uint64_t PowerConsumptionInfo::kWh(std::uint64_t watt, std::uint64_t counter)
{
    // 120000 counts of 30 seconds make 1000 hours, so watts times counts over 120000 gives kWh.
    // For example, 100 W and 1200 counts give 100 * 1200 / 120000 = 1 kWh.
    return watt * counter / 120000u;
}

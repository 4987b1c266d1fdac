/*
 * Decodes UTF-8 and UTF-16 one code point at a time from pull callbacks and encodes through push
 * callbacks. convert connects a reader to a writer over a whole string: strict conversion rethrows
 * invalid_encoding_exception, while tolerant conversion writes U+FFFD and carries on. A reader
 * returns END only when the source runs out at a code-point boundary, and that ends the
 * conversion.
 */
#include "utf_utils.h"

namespace utf {

const Codepoint Codepoint::INVALID(0xFFFD);
// Above every value a reader accepts, so it cannot stand for a character.
const Codepoint Codepoint::END(0xFFFFFFFF);

namespace {

const std::uint32_t highestCodepoint = 0x10FFFF;

bool isSurrogate(std::uint32_t value)
{
    return value >= 0xD800 && value <= 0xDFFF;
}

bool isScalarValue(std::uint32_t value)
{
    return value <= highestCodepoint && !isSurrogate(value);
}

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The number of bytes after the lead byte, and the lead byte's payload.
bool decodeLeadByte(unsigned char lead, int& continuationBytes, std::uint32_t& payload)
{
    if ((lead & 0xE0) == 0xC0) {
        continuationBytes = 1;
        payload = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        continuationBytes = 2;
        payload = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        continuationBytes = 3;
        payload = lead & 0x07;
    } else {
        return false;
    }
    return true;
}

// Whether a unit can only stand inside a sequence, so it cannot have broken one.
bool continuesSequence(char unit)
{
    return isContinuationByte(static_cast<unsigned char>(unit));
}

bool continuesSequence(WideChar unit)
{
    // A low surrogate can only follow a high one.
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

template <typename Unit, typename ResultUnit>
std::basic_string<ResultUnit> convert(const std::basic_string<Unit>& text, bool tolerant)
{
    std::basic_string<ResultUnit> result;
    std::size_t position = 0;
    const std::function<bool(Unit&)> next = [&text, &position](Unit& unit) {
        if (position == text.size())
            return false;
        unit = text[position++];
        return true;
    };
    const std::function<void(ResultUnit)> put = [&result](ResultUnit unit) { result.push_back(unit); };
    for (;;) {
        const std::size_t start = position;
        Codepoint codepoint;
        try {
            codepoint = Codepoint::input(next);
        } catch (const invalid_encoding_exception&) {
            if (!tolerant)
                throw;
            // If more than one unit was read and the last is not a continuation, that unit broke
            // the sequence and is read again. For E2 41, the output is U+FFFD then 'A'; a lone bad
            // lead byte is consumed alone.
            if (position - start > 1 && !continuesSequence(text[position - 1]))
                --position;
            codepoint = Codepoint::INVALID;
        }
        if (codepoint == Codepoint::END)
            return result;
        codepoint.output(put);
    }
}

} // namespace

const char* invalid_encoding_exception::what() const noexcept
{
    return "Invalid UTF encoding";
}

Codepoint Codepoint::input(std::function<bool(char&)> next)
{
    // The smallest value each length may encode: C0 80 decodes to 0, below 0x80, and is refused as
    // overlong. Index 0 is unused because ASCII returns earlier.
    static const std::uint32_t smallestOfLength[] = {0, 0x80, 0x800, 0x10000};
    char byte = 0;
    if (!next(byte))
        return END;
    const unsigned char lead = static_cast<unsigned char>(byte);
    if (lead < 0x80)
        return Codepoint(lead);
    int continuationBytes = 0;
    std::uint32_t value = 0;
    if (!decodeLeadByte(lead, continuationBytes, value))
        throw invalid_encoding_exception();
    for (int i = 0; i < continuationBytes; ++i) {
        if (!next(byte) || !isContinuationByte(static_cast<unsigned char>(byte)))
            throw invalid_encoding_exception();
        value = value << 6 | (static_cast<unsigned char>(byte) & 0x3F);
    }
    // Also refuses surrogates encoded in three bytes, such as ED A0 80 (0xD800).
    if (value < smallestOfLength[continuationBytes] || !isScalarValue(value))
        throw invalid_encoding_exception();
    return Codepoint(value);
}

Codepoint Codepoint::input(std::function<bool(WideChar&)> next)
{
    WideChar high = 0;
    if (!next(high))
        return END;
    if (!isSurrogate(high))
        return Codepoint(high);
    // A low surrogate cannot begin a pair.
    if (high >= 0xDC00)
        throw invalid_encoding_exception();
    WideChar low = 0;
    if (!next(low) || low < 0xDC00 || low > 0xDFFF)
        throw invalid_encoding_exception();
    // D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = 0x1F600.
    return Codepoint(0x10000 + ((std::uint32_t(high & 0x3FF) << 10) | (low & 0x3FF)));
}

Codepoint Codepoint::input_safe(std::function<bool(char&)> next)
{
    try {
        return input(std::move(next));
    } catch (...) {
        return INVALID;
    }
}

Codepoint Codepoint::input_safe(std::function<bool(WideChar&)> next)
{
    try {
        return input(std::move(next));
    } catch (...) {
        return INVALID;
    }
}

void Codepoint::output(std::function<void(char)> put) const
{
    // END and surrogates are not scalar values, so they are written as U+FFFD.
    const std::uint32_t v = isScalarValue(value) ? value : INVALID.value;
    if (v <= 0x7F) {
        put(char(v));
    } else if (v <= 0x7FF) {
        // U+00E9 gives 0xC3 0xA9.
        put(char(0xC0 | (v >> 6)));
        put(char(0x80 | (v & 0x3F)));
    } else if (v <= 0xFFFF) {
        put(char(0xE0 | (v >> 12)));
        put(char(0x80 | ((v >> 6) & 0x3F)));
        put(char(0x80 | (v & 0x3F)));
    } else {
        put(char(0xF0 | (v >> 18)));
        put(char(0x80 | ((v >> 12) & 0x3F)));
        put(char(0x80 | ((v >> 6) & 0x3F)));
        put(char(0x80 | (v & 0x3F)));
    }
}

void Codepoint::output(std::function<void(WideChar)> put) const
{
    const std::uint32_t v = isScalarValue(value) ? value : INVALID.value;
    if (v <= 0xFFFF) {
        put(WideChar(v));
        return;
    }
    // 0x1F600 gives w = 0xF600, so D800|0x3D = D83D and DC00|0x200 = DE00.
    const std::uint32_t w = v - 0x10000;
    put(WideChar(0xD800 | (w >> 10)));
    put(WideChar(0xDC00 | (w & 0x3FF)));
}

WideString s2ws_utf(const std::string& text)
{
    return convert<char, WideChar>(text, false);
}

WideString s2ws_utf_safe(const std::string& text) noexcept
{
    return convert<char, WideChar>(text, true);
}

std::string ws2s_utf(const WideString& text)
{
    return convert<WideChar, char>(text, false);
}

std::string ws2s_utf_safe(const WideString& text) noexcept
{
    return convert<WideChar, char>(text, true);
}

} // namespace utf

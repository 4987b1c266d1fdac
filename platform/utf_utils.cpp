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

template <typename Text, typename ReadOne, typename Result>
Result convert(const Text& text, ReadOne readOne, Result result)
{
    using Unit = typename Text::value_type;
    std::size_t position = 0;
    Source<Unit> source([&](Unit& unit) {
        if (position == text.size())
            return false;
        unit = text[position++];
        return true;
    });
    const auto append = [&result](typename Result::value_type unit) { result.push_back(unit); };
    for (Codepoint codepoint = readOne(source); codepoint != Codepoint::END; codepoint = readOne(source))
        codepoint.output(std::function<void(typename Result::value_type)>(append));
    return result;
}

} // namespace

const char* invalid_encoding_exception::what() const noexcept
{
    return "Invalid UTF encoding";
}

Codepoint Codepoint::input(ByteSource& source)
{
    static const std::uint32_t smallestOfLength[] = {0, 0x80, 0x800, 0x10000};
    char byte = 0;
    if (!source.take(byte))
        return END;
    const unsigned char lead = static_cast<unsigned char>(byte);
    if (lead < 0x80)
        return Codepoint(lead);
    int continuationBytes = 0;
    std::uint32_t value = 0;
    if (!decodeLeadByte(lead, continuationBytes, value))
        throw invalid_encoding_exception();
    for (int i = 0; i < continuationBytes; ++i) {
        if (!source.take(byte))
            throw invalid_encoding_exception();
        if (!isContinuationByte(static_cast<unsigned char>(byte))) {
            source.handBack(byte);
            throw invalid_encoding_exception();
        }
        value = value << 6 | (static_cast<unsigned char>(byte) & 0x3F);
    }
    if (value < smallestOfLength[continuationBytes] || !isScalarValue(value))
        throw invalid_encoding_exception();
    return Codepoint(value);
}

Codepoint Codepoint::input(UnitSource& source)
{
    char16_t high = 0;
    if (!source.take(high))
        return END;
    if (!isSurrogate(high))
        return Codepoint(high);
    if (high >= 0xDC00)
        throw invalid_encoding_exception();
    char16_t low = 0;
    if (!source.take(low))
        throw invalid_encoding_exception();
    if (low < 0xDC00 || low > 0xDFFF) {
        source.handBack(low);
        throw invalid_encoding_exception();
    }
    return Codepoint(0x10000 + ((std::uint32_t(high & 0x3FF) << 10) | (low & 0x3FF)));
}

Codepoint Codepoint::input_safe(ByteSource& source)
{
    try {
        return input(source);
    } catch (const invalid_encoding_exception&) {
        return INVALID;
    }
}

Codepoint Codepoint::input_safe(UnitSource& source)
{
    try {
        return input(source);
    } catch (const invalid_encoding_exception&) {
        return INVALID;
    }
}

void Codepoint::output(const std::function<void(char)>& put) const
{
    const std::uint32_t v = isScalarValue(value) ? value : INVALID.value;
    if (v <= 0x7F) {
        put(char(v));
    } else if (v <= 0x7FF) {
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

void Codepoint::output(const std::function<void(char16_t)>& put) const
{
    const std::uint32_t v = isScalarValue(value) ? value : INVALID.value;
    if (v <= 0xFFFF) {
        put(char16_t(v));
        return;
    }
    const std::uint32_t w = v - 0x10000;
    put(char16_t(0xD800 | (w >> 10)));
    put(char16_t(0xDC00 | (w & 0x3FF)));
}

std::u16string s2ws_utf(const std::string& text)
{
    return convert(text, [](ByteSource& source) { return Codepoint::input(source); }, std::u16string());
}

std::u16string s2ws_utf_safe(const std::string& text)
{
    return convert(text, [](ByteSource& source) { return Codepoint::input_safe(source); }, std::u16string());
}

std::string ws2s_utf(const std::u16string& text)
{
    return convert(text, [](UnitSource& source) { return Codepoint::input(source); }, std::string());
}

std::string ws2s_utf_safe(const std::u16string& text)
{
    return convert(text, [](UnitSource& source) { return Codepoint::input_safe(source); }, std::string());
}

} // namespace utf

#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

// Conversion between UTF-8 byte strings and strings of 16-bit UTF-16 units, one code point
// at a time. The strict forms throw on bad input, the safe forms put U+FFFD in its place.
namespace utf {

class invalid_encoding_exception : public std::exception
{
public:
    const char* what() const noexcept override;
};

// Units from a function that stores the next one and returns true, or returns false when none
// is left. A unit that breaks a sequence is handed back, so the next read starts with it.
template <typename Unit>
class Source
{
public:
    explicit Source(std::function<bool(Unit&)> next)
        : next(std::move(next))
    {
    }

    bool take(Unit& unit)
    {
        if (!hasHandedBack)
            return next(unit);
        unit = handedBack;
        hasHandedBack = false;
        return true;
    }

    void handBack(Unit unit)
    {
        handedBack = unit;
        hasHandedBack = true;
    }

private:
    std::function<bool(Unit&)> next;
    Unit handedBack{};
    bool hasHandedBack = false;
};

using ByteSource = Source<char>;
using UnitSource = Source<char16_t>;

class Codepoint
{
public:
    constexpr explicit Codepoint(std::uint32_t value = 0)
        : value(value)
    {
    }

    // U+FFFD, what the safe readers give for a bad sequence.
    static const Codepoint INVALID;
    // What the readers give when the source is used up before a code point begins.
    static const Codepoint END;

    // Refuse overlong forms, surrogates and values above U+10FFFF.
    static Codepoint input(ByteSource& source);
    static Codepoint input(UnitSource& source);
    // INVALID in place of a bad sequence; other failures (of the source) still throw.
    static Codepoint input_safe(ByteSource& source);
    static Codepoint input_safe(UnitSource& source);

    // A value that is no Unicode scalar value is written as U+FFFD.
    void output(const std::function<void(char)>& put) const;
    void output(const std::function<void(char16_t)>& put) const;

    bool operator==(Codepoint other) const { return value == other.value; }
    bool operator!=(Codepoint other) const { return value != other.value; }

    std::uint32_t value;
};

std::u16string s2ws_utf(const std::string& text);
std::u16string s2ws_utf_safe(const std::string& text);
std::string ws2s_utf(const std::u16string& text);
std::string ws2s_utf_safe(const std::u16string& text);

} // namespace utf

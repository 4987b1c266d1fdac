#pragma once

#include <cstdint>
#include <cwchar>
#include <exception>
#include <functional>
#include <string>

// Conversion between UTF-8 byte strings and strings of 16-bit UTF-16 units, one code point
// at a time. The strict forms throw on bad input, the safe forms put U+FFFD in its place.
namespace utf {

// The unit of the wide strings: the platform's own wide character where it has 16 bits, a
// 16-bit character type where wchar_t is wider.
#if WCHAR_MAX <= 0xFFFF
using WideChar = wchar_t;
#else
using WideChar = char16_t;
#endif
using WideString = std::basic_string<WideChar>;

class invalid_encoding_exception : public std::exception
{
public:
    const char* what() const noexcept override;
};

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

    // Each reader asks next for one unit after another; next returns false when none is left.
    // Refuse overlong forms, surrogates and values above U+10FFFF.
    static Codepoint input(std::function<bool(char&)> next);
    static Codepoint input(std::function<bool(WideChar&)> next);
    // INVALID in place of a bad sequence and of any failure of the source, an empty one included.
    static Codepoint input_safe(std::function<bool(char&)> next);
    static Codepoint input_safe(std::function<bool(WideChar&)> next);

    // A value that is no Unicode scalar value is written as U+FFFD.
    void output(std::function<void(char)> put) const;
    void output(std::function<void(WideChar)> put) const;

    bool operator==(Codepoint other) const { return value == other.value; }
    bool operator!=(Codepoint other) const { return value != other.value; }

    std::uint32_t value;
};

// The safe forms read a unit that broke a sequence again, as the start of the next one.
WideString s2ws_utf(const std::string& text);
WideString s2ws_utf_safe(const std::string& text) noexcept;
std::string ws2s_utf(const WideString& text);
std::string ws2s_utf_safe(const WideString& text) noexcept;

} // namespace utf

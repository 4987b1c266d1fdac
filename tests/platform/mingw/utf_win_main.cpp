// Builds the UTF library where wchar_t has 16 bits: its wide strings are the platform's own.
#include "utf_utils.h"

#include <type_traits>

static_assert(std::is_same_v<utf::WideString, std::wstring>);
static_assert(std::is_same_v<decltype(utf::s2ws_utf(std::string())), std::wstring>);
static_assert(noexcept(utf::s2ws_utf_safe(std::string())));
static_assert(noexcept(utf::ws2s_utf_safe(std::wstring())));

int main()
{
    const std::wstring units = utf::s2ws_utf("\xC3\xA9");
    const std::function<bool(wchar_t&)> none = [](wchar_t&) { return false; };
    const bool ended = utf::Codepoint::input(none) == utf::Codepoint::END;
    return units == L"\u00E9" && utf::ws2s_utf(units) == "\xC3\xA9" && ended ? 0 : 1;
}

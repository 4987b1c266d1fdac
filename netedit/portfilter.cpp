/*
 * Lowercases a copy of the description and looks for "cp210x" anywhere in it. For example, "USB
 * CP2102 UART" passes and an empty string fails.
 */
#include "portfilter.h"

#include <algorithm>
#include <cctype>

namespace PortFilter {

bool passes(const std::string& description)
{
    std::string lower = description;
    // Each char goes through unsigned char first, because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("cp210x") != std::string::npos;
}

} // namespace PortFilter

#pragma once

// The network editor's version as its windows show it; not translated.
namespace EditorVersion {
constexpr const char text[] = "1.1.0";
}

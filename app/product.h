#pragma once

// The product's name and version as the windows show them; not translated.
namespace Product {
constexpr const char name[] = "VeltoZEM Solvane";
constexpr const char version[] = "3.0.5";
}

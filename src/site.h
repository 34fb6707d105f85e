#pragma once

#include <string_view>

// Build constants. Defined in a unit configured by CMake, so the tests can link
// the same library against a start address of their own.
namespace site {
extern const std::string_view name;
extern const std::string_view startUrl;
}

#pragma once
// The packed engine version number: "4.0.1f2" -> 0x04018002.
// Nibbles from the top: major tens, major units, minor, fix; then the release
// type (0x2000 d, 0x4000 a, 0x6000 b, 0x8000 f/r or a version without a type),
// then the build's hundreds, tens and units.

#include <cstdint>

std::uint32_t PackVersionNumber(const char* text);

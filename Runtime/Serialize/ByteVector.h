#pragma once
// The byte vector that objects are written into and read back from in memory.

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

using ByteVector = dynamic_array<uint8_t>;

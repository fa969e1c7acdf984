#pragma once
// Cursor checks of the cached block readers and writers compare addresses:
// before its first block a reader or writer holds null pointers, and null
// plus an offset is undefined even when the sum is only compared.

#include <cstdint>

inline std::uintptr_t BlockAddress(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

#pragma once
// One triangle strip covering every triangle of a list, grown along shared
// edges from the triangles with the fewest neighbours, the strips joined by
// degenerate triangles; each triangle keeps its winding.

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// indexCount / 3 triangles (rounded down). False, strip untouched, when an
// edge is shared by three or more triangles. No triangles give an empty strip.
bool Stripify(const std::uint32_t* triangles, std::size_t indexCount, dynamic_array<std::uint32_t>& strip);

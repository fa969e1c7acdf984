#pragma once
// Merges vertices with exactly equal positions in place and rewrites a 16-bit
// triangle index list to the merged vertices (mesh collider data).

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// 16-bit indices address at most this many vertices.
constexpr size_t kMaxWeldableVertices = 65536;

// True when at least one vertex was merged (positions shrank, indices
// rewritten); false when every position is distinct (positions and indices
// unchanged, remap the identity) or when there are more than
// kMaxWeldableVertices positions (nothing changed, remap empty, an error
// logged). remap[i] is the new index of old vertex i.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                  dynamic_array<uint16_t>& remap);

#pragma once
// Triangle strips read as triangle lists. Triangle i of a strip s is
// (s[i], s[i+1], s[i+2]) for even i and (s[i+1], s[i], s[i+2]) for odd i; a
// triangle with two equal indices is skipped but still counts for the parity
// of those after it. A strip of fewer than 3 indices holds no triangle.
// Callers of the plain forms size the output as 3 x CountTrianglesInStrip.

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

std::size_t CountTrianglesInStrip(const std::uint16_t* strip, std::size_t count);
std::size_t CountTrianglesInStrip32(const std::uint32_t* strip, std::size_t count);

void Destripify(const std::uint16_t* strip, std::size_t count, std::uint16_t* triangles);
void DestripifyTo32(const std::uint16_t* strip, std::size_t count, std::uint32_t* triangles);
void Destripify32(const std::uint32_t* strip, std::size_t count, std::uint32_t* triangles);
// Append the triangles to the list.
void DestripifyAppend(const std::uint32_t* strip, std::size_t count, dynamic_array<std::uint32_t>& triangles);
void DestripifyAppend16(const std::uint16_t* strip, std::size_t count, dynamic_array<std::uint32_t>& triangles);

#pragma once
// 64-bit MurmurHash64A (MurmurHash2 family), the key hash of hash-keyed caches.

#include <cstddef>
#include <cstdint>

std::uint64_t HashMurmur64(const void* data, std::size_t length, std::uint64_t seed);

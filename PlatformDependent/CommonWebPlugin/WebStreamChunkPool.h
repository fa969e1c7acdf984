#pragma once
// Free 131072-byte chunk buffers shared by every web stream (at most 4 kept).

#include <cstdint>

constexpr std::uint32_t kWebStreamChunkSize = 131072;
constexpr int kWebStreamChunkPoolSize = 4;

std::uint8_t* TakeChunkBufferFromPool();
void ReturnChunkBufferToPool(std::uint8_t* buffer);
int GetPooledChunkBufferCount();

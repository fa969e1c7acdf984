/*
 * Runs a value's own Transfer method against memory, so that tests can compare the bytes written
 * or the fields read back. Both directions attach a cache to the transfer before Transfer is
 * called. The end position ReadFromBytes returns can be held against the byte count to see whether
 * the read used all the data.
 */
#pragma once
// Writing and reading plain (non-object) values through the stream kinds.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"

template <class T>
ByteVector WriteToBytes(T& value, uint32_t flags = 0)
{
    ByteVector bytes;
    MemoryCacheWriter cache(bytes);
    StreamWriteTransfer transfer(flags);
    transfer.SetCacheWriter(cache);
    value.Transfer(transfer);
    // Ends the write while the cache is still alive, so that bytes is complete when it is
    // returned.
    transfer.CompleteWriting();
    return bytes;
}

// Returns the position the read ended at.
template <class T>
size_t ReadFromBytes(T& value, ByteVector& bytes, uint32_t flags = 0)
{
    MemoryCacheReader cache(bytes);
    StreamReadTransfer transfer(flags);
    transfer.SetCacheReader(cache, 0, bytes.size());
    value.Transfer(transfer);
    return transfer.End();
}

inline ByteVector MakeBytes(std::initializer_list<uint8_t> values)
{
    ByteVector bytes;
    bytes.assign(values.begin(), values.end());
    return bytes;
}

// A comparable copy, for assertions.
inline std::vector<uint8_t> AsStd(const ByteVector& bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end()); }

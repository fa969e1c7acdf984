#pragma once
// The connection delegate fuzzer's input: a script of connection-layer
// deliveries, each an operation byte and its operands, shared with its seed
// maker.
//
//   0 response:   u16 status, u8 flags (1 HTTP, 2 length unknown), u32 length
//                 (kept below 1 MiB), u8 header count (mod 4), per header
//                 u8 name length (mod 16), name, u8 value length (mod 16), value
//   1 chunk:      u16 length (mod 8192), then that many bytes (fewer at the end)
//   2 finish      3 failure: u8 length (mod 32), text
//   4 challenge:  u8 method (mod 3), u8 trust verdict (odd passes)
//   5 body sent:  u16 written, u16 expected
//   6 abort       7 URL: u8 length, text, parsed for user and password

#include <cstdint>
#include <string>
#include <vector>

namespace ConnectionScript
{
enum Operation : std::uint8_t
{
    kResponse = 0,
    kChunk = 1,
    kFinish = 2,
    kFailure = 3,
    kChallenge = 4,
    kBodySent = 5,
    kAbort = 6,
    kURL = 7,
    kOperationCount = 8,
};

inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void Response(std::vector<std::uint8_t>& out, int status, std::uint32_t length, bool knownLength = true)
{
    out.push_back(kResponse);
    Put16(out, static_cast<std::uint32_t>(status));
    out.push_back(static_cast<std::uint8_t>(1 | (knownLength ? 0 : 2)));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(length >> shift));
    out.push_back(1);
    const std::string name = "Content-Type", value = "application/x-data";
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(static_cast<std::uint8_t>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
}

// The body in chunks of at most `piece` bytes.
inline void Chunks(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& body, std::size_t piece)
{
    for (std::size_t at = 0; at < body.size(); at += piece)
    {
        const std::size_t size = body.size() - at < piece ? body.size() - at : piece;
        out.push_back(kChunk);
        Put16(out, static_cast<std::uint32_t>(size));
        out.insert(out.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                   body.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
}
} // namespace ConnectionScript

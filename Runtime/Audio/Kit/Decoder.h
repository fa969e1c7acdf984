#pragma once
// The kit's decoders: encoded bytes (in memory or a region of a file) in,
// interleaved float frames out. Which library decodes which sound type is a
// table in Decoder.cpp.
//
// Sections: byte sources; the decoder interface; opening one.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/Kit/AudioKitTypes.h"

namespace AudioKit
{
// ---- Byte sources ------------------------------------------------------------------------------
// A readable, seekable span of encoded bytes.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual int64_t Size() const = 0;
    // Reads at most `count` bytes at `position`; the count read.
    virtual int64_t ReadAt(int64_t position, void* out, int64_t count) = 0;
};

// Bytes the caller keeps alive (a stream from memory), or a copy the source owns.
class MemoryByteSource : public ByteSource
{
public:
    MemoryByteSource(const uint8_t* bytes, int64_t size, bool copy);
    int64_t Size() const override { return m_Size; }
    int64_t ReadAt(int64_t position, void* out, int64_t count) override;

private:
    std::vector<uint8_t> m_Copy;
    const uint8_t* m_Bytes;
    int64_t m_Size;
};

// `length` bytes from `offset` of a file; a length of 0 reaches to the file's end.
class FileRegionByteSource : public ByteSource
{
public:
    ~FileRegionByteSource() override;
    // kErrFileNotFound, or kErrFileBad for a region that does not lie inside the file.
    static Result Open(const std::string& path, uint32_t offset, uint32_t length,
                       std::unique_ptr<ByteSource>& source);
    int64_t Size() const override { return m_Length; }
    int64_t ReadAt(int64_t position, void* out, int64_t count) override;

private:
    FILE* m_File = nullptr;
    int64_t m_Offset = 0;
    int64_t m_Length = 0;
};

// ---- The decoder interface -----------------------------------------------------------------------
struct DecodedFormat
{
    SoundType type = kTypeUnknown;
    SoundFormat format = kFormatPCM16;
    int channels = 0;
    int bits = 16;
    int sampleRate = 0;
    uint64_t frames = 0;
};

class Decoder
{
public:
    virtual ~Decoder() = default;
    const DecodedFormat& Format() const { return m_Format; }
    // Fills up to `frames` frames; fewer (0 at the end) when the sound ends.
    virtual int64_t Read(float* interleaved, int64_t frames) = 0;
    virtual bool Seek(uint64_t frame) = 0;

protected:
    DecodedFormat m_Format;
};

// ---- Opening one ---------------------------------------------------------------------------------
// A decoder for `suggested` (kTypeUnknown: any library that recognises the
// bytes). Raw bytes take their layout from `info`. kErrFormat when no decoder
// takes them.
Result OpenDecoder(std::unique_ptr<ByteSource> source, SoundType suggested, const CreateSoundExInfo* info,
                   std::unique_ptr<Decoder>& decoder);

// A user stream's frames from the info's PCM read callback (the position
// callback on a seek), in blocks of at most 4096 samples; `frames` 0 is
// endless. The sound is what the callbacks are handed.
std::unique_ptr<Decoder> MakeUserStreamDecoder(const CreateSoundExInfo& info, SoundFormat format, uint64_t frames,
                                               Sound* sound);
// `count` samples of a user sound through its read callback (in the sound's
// format, converted through `scratch`); a refused read leaves silence.
Result ReadUserSamples(PCMReadCallback read, Sound* sound, SoundFormat format, float* out, size_t count,
                       std::vector<uint8_t>& scratch);
// The bytes behind `name` through the info's file callbacks.
Result OpenCallbackByteSource(const char* name, bool unicode, const CreateSoundExInfo& info,
                              std::unique_ptr<ByteSource>& source);

// The two libraries behind OpenDecoder.
Result OpenSndfileDecoder(std::unique_ptr<ByteSource> source, SoundType suggested, const CreateSoundExInfo* info,
                          std::unique_ptr<Decoder>& decoder);
Result OpenModuleDecoder(std::unique_ptr<ByteSource> source, SoundType suggested, std::unique_ptr<Decoder>& decoder);
} // namespace AudioKit

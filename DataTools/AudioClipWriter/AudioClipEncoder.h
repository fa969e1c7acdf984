#pragma once
// Encoded test and demo sounds: float frames written by libsndfile as WAV,
// AIFF, raw, Ogg Vorbis or MPEG bytes, and a tracker module written here
// (libsndfile writes no modules).
//
// Sections: samples; encodings; the module.

#include <cstdint>
#include <vector>

// ---- Samples ---------------------------------------------------------------------------------------
// `frames` mono frames of a sine of `frequency` Hz at `amplitude`.
std::vector<float> MakeSineWave(float frequency, int sampleRate, int frames, float amplitude);

// ---- Encodings ------------------------------------------------------------------------------------
enum class ClipEncoding
{
    kWAV,      // 16-bit PCM
    kAIFF,     // 16-bit PCM
    kRaw,      // 16-bit little-endian PCM, no header
    kOggVorbis,
    kMPEG,     // layer III
};

// Mono frames as the encoding's bytes; empty when the library cannot write them.
std::vector<uint8_t> EncodeClip(ClipEncoding encoding, const std::vector<float>& frames, int sampleRate);

// The 44-byte header of a PCM WAV file whose `dataBytes` of interleaved
// samples, `bits` wide, follow it: for files of exact sample values (8-bit
// unsigned as WAV keeps it, wider ones signed little-endian).
std::vector<uint8_t> PCMWavHeader(int bits, int channels, int sampleRate, uint32_t dataBytes);

// ---- The module ----------------------------------------------------------------------------------
// A four-channel module that plays one looped sine cycle near 440 Hz for
// exactly one second (ten rows at speed 5 and 125 beats per minute).
std::vector<uint8_t> WriteSineModule();

#pragma once
// The kit's sample formats as bytes: the kit mixes floats, and hands out
// (locks) and takes in (user sounds) samples in a sound's own format.

#include <cstddef>
#include <cstdint>

#include "Runtime/Audio/Kit/AudioKitTypes.h"

namespace AudioKit
{
// 0 for a format that is none of PCM8 to PCM float.
int BytesPerSample(SoundFormat format);
// Rounded to the nearest step and held inside the format's range.
void FloatsToSamples(SoundFormat format, const float* in, size_t count, uint8_t* out);
void SamplesToFloats(SoundFormat format, const uint8_t* in, size_t count, float* out);
} // namespace AudioKit

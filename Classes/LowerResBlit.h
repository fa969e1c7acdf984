#pragma once
// The stretch of the lower-resolution target onto the screen at present:
// the target's GL texture wrapped as an engine texture and drawn with the
// engine's image blit over the whole surface.

#include <cstdint>

// Made on first use and kept for the process (hidden, never saved).
void LowerResBlit(std::uint32_t targetTexture, std::uint32_t targetWidth, std::uint32_t targetHeight,
                  std::uint32_t surfaceWidth, std::uint32_t surfaceHeight);
// The wrapper's instance ID, 0 before the first stretch.
int GetLowerResBlitTextureID();

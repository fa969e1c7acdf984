#pragma once
// Golden-image comparison: a frame read back from a device is written as a
// PNG and compared by decoded pixels with the golden PNG. With
// OVANA_REWRITE_GOLDENS set (tools/rewrite-goldens.sh) the frame is written
// over the golden instead. A frame is compared and written as the screen
// shows it: opaque, with its RGB as read back (the framebuffer's alpha is what
// blending left behind), so every golden is opaque.

#include <cstdint>
#include <string>
#include <vector>

class Image;

// Fails the running test when the frame's pixels differ from the golden's.
// The frame's own PNG goes into scratchFolder.
void ExpectImageMatchesGolden(const Image& frame, const std::string& goldenPath, const std::string& scratchFolder);

// The pixels of a PNG file as RGBA rows, top row first; empty when unreadable.
std::vector<std::uint8_t> DecodePNGFile(const std::string& path, int& width, int& height);

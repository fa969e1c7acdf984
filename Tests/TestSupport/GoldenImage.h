#pragma once
// Golden-image comparison: a frame read back from a device is written as a
// PNG and compared by decoded pixels with the golden PNG. With
// OVANA_REWRITE_GOLDENS set (tools/rewrite-goldens.sh) the frame is written
// over the golden instead.

#include <string>

class Image;

// Fails the running test when the frame's pixels differ from the golden's.
// The frame's own PNG goes into scratchFolder.
void ExpectImageMatchesGolden(const Image& frame, const std::string& goldenPath, const std::string& scratchFolder);

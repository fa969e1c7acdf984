#pragma once
// Fog for GLSL programs on a device without fixed-function fog: a fogged
// variant of a program is made by editing its vertex and fragment texts, and a
// test on uniform names used when the device enumerates a program's uniforms.
// Everything works on plain text with byte positions; nothing parses GLSL.

#include <cstddef>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceTypes.h" // FogMode

// Whether the premultiplied form's two extra varyings fit the limit, counting
// the "varying " declarations the vertex text already has.
bool CanUsePremultipliedFog(const std::string& vertexSource, int maxVaryings);
// The same against the installed device's limit (none installed: false).
bool CanUsePremultipliedFog(const std::string& vertexSource);

// Adds fog to both texts. Any fog mode outside 1..3 adds the declarations and
// the fragment blend but no vertex computation. The texts change only when
// both could be patched (true).
bool PatchShaderForFog(std::string& vertexSource, std::string& fragmentSource, int fogMode, bool premultiplied);

// endsWithArrayZero: the name is at least 4 long and ends with "[0]".
bool IsUniformArray(const char* name, std::size_t nameLength, int reportedSize, bool& endsWithArrayZero);

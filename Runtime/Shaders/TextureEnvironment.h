#pragma once
// One texture stage of a fixed-function pass as the graphics device takes it
// through SetTextureCombiners: the texture property it samples, its colour
// and alpha combiner words and its constant colour. The combiner word layout
// is the device's (FixedFunctionStateGLES20.h).

#include <cstdint>

#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Runtime/Shaders/Properties/PropertySheetResolver.h"

struct TextureEnvironmentRecord
{
    // Looked up in the pass's property sheet.
    FastPropertyName texture;
    // The texture's colour, and its alpha.
    std::uint32_t colorCombiner = 0x01010000u;
    std::uint32_t alphaCombiner = 0x01050004u;
    Prismoda::VectorRef constantColor;
    bool hasConstantColor = false;
};

#pragma once
// The texture stage record: one SetTexture stage of a fixed-function pass as
// the graphics device takes it through SetTextureCombiners: the texture
// property it samples, an optional matrix property for its texture matrix,
// its colour and alpha combiner words and its constant colour. The combiner
// word layout is the device's (FixedFunctionStateGLES20.h).

#include <cstdint>

#include "External/prismoda/Library/PropertyReferences.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"

struct TextureEnvironmentRecord
{
    // Looked up in the pass's property sheet.
    FastPropertyName texture;
    FastPropertyName matrixProperty;
    // The texture's colour, and its alpha.
    std::uint32_t colorCombiner = 0x01010000u;
    std::uint32_t alphaCombiner = 0x01050004u;
    Prismoda::VectorRef constantColor = Prismoda::VectorRef::Constant(0.0f, 0.0f, 0.0f, 0.0f);
    bool hasConstantColor = false;
};

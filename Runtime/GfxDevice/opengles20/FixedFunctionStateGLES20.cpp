// Sections: the key; comparisons; building from the device state.
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

#include <algorithm>

#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The key ----------------------------------------------------------------------------------------
FixedFunctionStateGLES20::FixedFunctionStateGLES20()
    : cubeFlags(), texGenModes(), texUnitCount(0), lightingEnabled(0), specularEnabled(1), onlyDirectionalLights(0),
      numLights(0), fogMode(0), alphaTest(0), useUniformColor(0), colorMaterialAmbientDiffuse(0),
      colorMaterialEmission(0)
{
    std::fill(colorCombiners, colorCombiners + kFixedFunctionMaxUnitsGLES20, 0xFFFFFFFFu);
    std::fill(alphaCombiners, alphaCombiners + kFixedFunctionMaxUnitsGLES20, 0xFFFFFFFFu);
}

int GetFixedFunctionUnitCount(const FixedFunctionStateGLES20& key)
{
    return std::min(std::max(key.texUnitCount, 0), kFixedFunctionMaxUnitsGLES20);
}

// ---- Comparisons ----------------------------------------------------------------------------------------
// Each part is packed into words whose numeric order is the lexicographic
// order of its fields (signed fields biased), so a comparison is a few word
// comparisons: lookups run once per draw.
namespace
{
std::uint64_t Biased(std::int8_t value) { return std::uint64_t(std::uint8_t(value ^ 0x80)); }
std::uint64_t Biased(std::int32_t value) { return std::uint64_t(std::uint32_t(value) ^ 0x80000000u); }

// Lighting, specular, only-directional, light count, uniform colour, the two
// colour-material bytes, fog mode.
std::uint64_t VertexHead(const FixedFunctionStateGLES20& k)
{
    return std::uint64_t(k.lightingEnabled) << 56 | std::uint64_t(k.specularEnabled) << 48 |
           std::uint64_t(k.onlyDirectionalLights) << 40 | Biased(k.numLights) << 32 |
           std::uint64_t(k.useUniformColor) << 24 | std::uint64_t(k.colorMaterialAmbientDiffuse) << 16 |
           std::uint64_t(k.colorMaterialEmission) << 8 | Biased(k.fogMode);
}

// Cube flag, then texture-generation mode.
std::uint64_t UnitShape(const FixedFunctionStateGLES20& k, int unit)
{
    return std::uint64_t(k.cubeFlags[unit]) << 32 | Biased(k.texGenModes[unit]);
}

// Colour combiner, then alpha combiner.
std::uint64_t UnitCombiners(const FixedFunctionStateGLES20& k, int unit)
{
    return std::uint64_t(k.colorCombiners[unit]) << 32 | k.alphaCombiners[unit];
}

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : (b < a ? 1 : 0); }

// The unit count, then the units (shape, and the combiners when asked).
int CompareUnits(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b, bool combiners)
{
    const int units = GetFixedFunctionUnitCount(a);
    if (const int order = Compare(std::uint64_t(units), std::uint64_t(GetFixedFunctionUnitCount(b))))
        return order;
    for (int i = 0; i < units; ++i)
    {
        if (const int order = Compare(UnitShape(a, i), UnitShape(b, i)))
            return order;
        if (combiners)
            if (const int order = Compare(UnitCombiners(a, i), UnitCombiners(b, i)))
                return order;
    }
    return 0;
}
} // namespace

bool FixedFunctionProgramKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    int order = Compare(VertexHead(a), VertexHead(b));
    if (order == 0)
        order = CompareUnits(a, b, true);
    return order != 0 ? order < 0 : a.alphaTest < b.alphaTest;
}

bool FixedFunctionVertexKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    const int order = Compare(VertexHead(a), VertexHead(b));
    return (order != 0 ? order : CompareUnits(a, b, false)) < 0;
}

bool FixedFunctionFragmentKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    int order = Compare(Biased(a.fogMode), Biased(b.fogMode));
    if (order == 0)
        order = CompareUnits(a, b, true);
    return order != 0 ? order < 0 : a.alphaTest < b.alphaTest;
}

// ---- Building from the device state ---------------------------------------------------------------------------
void BuildFixedFunctionStateGLES20(const DeviceStateGLES20& state, int fogMode, FixedFunctionStateGLES20& outKey)
{
    FixedFunctionStateGLES20 key;
    if (state.lightingEnabled)
    {
        key.lightingEnabled = 1;
        int lights = std::min(state.lightCount, kMaxLightsGLES20);
        bool onlyDirectional = true;
        for (int light = 0; light < lights; ++light)
            onlyDirectional = onlyDirectional && state.lightTypes[light] == 1;
        // Point and spot lights always evaluate four, so that two programs
        // per lighting setup serve every light count.
        if (!onlyDirectional)
            lights = (lights + 3) / 4 * 4;
        key.onlyDirectionalLights = onlyDirectional ? 1 : 0;
        key.numLights = std::int8_t(lights);
        key.specularEnabled = state.separateSpecular ? 1 : 0;
        switch (state.colorMaterial)
        {
        case 0: break;
        case 1: key.colorMaterialEmission = 1; break;
        case 2: key.colorMaterialAmbientDiffuse = 1; break;
        default: ErrorString("Unsupported color material mode"); break;
        }
    }
    key.useUniformColor = state.hasVertexColor ? 0 : 1;
    key.texUnitCount = std::min(std::max(state.unitCount, 0), kFixedFunctionMaxUnitsGLES20);
    for (int unit = 0; unit < key.texUnitCount; ++unit)
    {
        const TextureUnitStateGLES20& texUnit = state.units[unit];
        key.cubeFlags[unit] = texUnit.dimension == kTexDimCUBE ? 1 : 0;
        key.colorCombiners[unit] = std::uint32_t(texUnit.colorCombiner);
        key.alphaCombiners[unit] = std::uint32_t(texUnit.alphaCombiner);
        key.texGenModes[unit] = texUnit.texGen;
    }
    key.fogMode = std::int8_t(fogMode == -1 ? 0 : fogMode);
    const int alphaFunc = state.alphaFunc;
    key.alphaTest = std::uint8_t(alphaFunc == -1 || alphaFunc == kFuncDisabled || alphaFunc == kFuncAlways ? 0 : alphaFunc);
    outKey = key;
}

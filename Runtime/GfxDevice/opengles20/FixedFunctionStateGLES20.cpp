// Sections: the key; comparisons; building from the device state.
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

#include <algorithm>
#include <tuple>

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
namespace
{
auto VertexHead(const FixedFunctionStateGLES20& k)
{
    return std::make_tuple(k.lightingEnabled, k.specularEnabled, k.onlyDirectionalLights, k.numLights,
                           k.useUniformColor, k.colorMaterialAmbientDiffuse, k.colorMaterialEmission, k.fogMode,
                           GetFixedFunctionUnitCount(k));
}

auto FragmentHead(const FixedFunctionStateGLES20& k) { return std::make_tuple(k.fogMode, GetFixedFunctionUnitCount(k)); }

auto VertexUnit(const FixedFunctionStateGLES20& k, int unit)
{
    return std::make_tuple(k.cubeFlags[unit], k.texGenModes[unit]);
}

auto FragmentUnit(const FixedFunctionStateGLES20& k, int unit)
{
    return std::make_tuple(k.cubeFlags[unit], k.texGenModes[unit], k.colorCombiners[unit], k.alphaCombiners[unit]);
}

// -1, 0 or 1 as a is below, equal to or above b.
template <class T>
int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Heads first, then unit by unit (the heads hold the unit count, so both keys
// have as many units when the units are compared).
template <class Head, class Unit>
int CompareKeys(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b, Head head, Unit unit)
{
    if (const int order = Compare(head(a), head(b)))
        return order;
    const int units = GetFixedFunctionUnitCount(a);
    for (int i = 0; i < units; ++i)
        if (const int order = Compare(unit(a, i), unit(b, i)))
            return order;
    return 0;
}
} // namespace

bool FixedFunctionProgramKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    const int order = CompareKeys(a, b, VertexHead, FragmentUnit);
    return order != 0 ? order < 0 : a.alphaTest < b.alphaTest;
}

bool FixedFunctionVertexKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    return CompareKeys(a, b, VertexHead, VertexUnit) < 0;
}

bool FixedFunctionFragmentKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    const int order = CompareKeys(a, b, FragmentHead, FragmentUnit);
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

#pragma once
// One pass of a runtime sub-shader: its state block, vertex bindings,
// fixed-function texture stages (with the device's combiners made from
// them), tags and light mode. Passes are shared between sub-shaders (a
// borrowed pass, a fallback's copies), so each holder keeps a reference;
// the last release destroys the pass.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "External/prismoda/Library/Runtime/ShaderState.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "External/prismoda/Library/TextureEnvironment.h"

struct TextureCombinersHandle;

namespace Prismoda
{
class PropertySheet;

// Tag ID to tag ID.
using TagMap = std::map<int, int>;

// The values of the "LIGHTMODE" tag, in name-table order.
enum LightMode
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrepassBase = 6,
    kLightModePrepassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
    kLightModeCount = 10
};
// The upper-case name of a light mode (0..9).
const char* GetLightModeName(int lightMode);

class Pass
{
public:
    enum Type
    {
        kNormalPass = 0,
        kGrabPass = 2
    };
    explicit Pass(int type);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void AddRef() { ++m_RefCount; }
    // The release that reaches 0 destroys the pass.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    // From the "LIGHTMODE" tag (an unknown value logs and is ALWAYS), else
    // VERTEX with lighting on and ALWAYS without; also settles the options.
    int ResolveLightMode();
    int GetLightMode() const { return int(m_LightModeAndOptions >> 16); }
    bool RequiresSoftVegetation() const { return (m_LightModeAndOptions & 1) != 0; }
    // Makes the combiners on first need; a pass of an unknown type is never
    // supported.
    bool IsSupported(const PropertySheet* sheet);
    // The source channels the pass reads (binding the fixed-function inputs
    // first when nothing is bound), with the programs' extra channels.
    std::uint32_t GetChannels(const PropertySheet* sheet);
    // The tag equals either value.
    bool HasTagValue(int tag, int valueA, int valueB) const;

    // Applies the pass to the device with the sheet; returns the bindings
    // the draw must use, or null when the pass draws nothing.
    static const ChannelAssigns* ApplyPass(Pass& pass, const PropertySheet* sheet);

    int GetType() const { return m_Type; }
    TextureCombinersHandle* GetCombiners() const { return m_Combiners; }

    ShaderState state;
    ChannelAssigns channels;
    std::uint32_t extraChannels = 0;
    std::string name; // upper case
    std::vector<TextureEnvironmentRecord> stages;
    TagMap tags;
    // -1: the default "_GrabTexture".
    FastPropertyName grabTextureName;

private:
    ~Pass();

    int m_Type;
    int m_RefCount = 1;
    std::uint32_t m_LightModeAndOptions = 0;
    TextureCombinersHandle* m_Combiners = nullptr;
};
} // namespace Prismoda

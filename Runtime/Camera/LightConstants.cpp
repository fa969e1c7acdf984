// Sections: built-in names; coefficients; forward constants; vertex lights.
#include "Runtime/Camera/LightConstants.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

// ---- Built-in names ---------------------------------------------------------------------------
namespace
{
// Order matters here: kLightVectorNames follows it entry for entry, and callers step through it
// with kSHAr + c, kSHBr + c and kLightColor0 + i. The explicit + 4 reserves slots 11 to 14 for the
// vertex light colours, which puts kWorldSpaceLightPos0 at 15.
enum LightVector
{
    kSHAr,
    kSHAg,
    kSHAb,
    kSHBr,
    kSHBg,
    kSHBb,
    kSHC,
    k4LightPosX0,
    k4LightPosY0,
    k4LightPosZ0,
    k4LightAtten0,
    kLightColor0, // 0..3: the four vertex lights
    kWorldSpaceLightPos0 = kLightColor0 + 4,
    kLightColorMain,
    kLightVectorCount
};

const char* const kLightVectorNames[kLightVectorCount] = {
    "ovana_SHAr", "ovana_SHAg", "ovana_SHAb", "ovana_SHBr", "ovana_SHBg", "ovana_SHBb", "ovana_SHC",
    "ovana_4LightPosX0", "ovana_4LightPosY0", "ovana_4LightPosZ0", "ovana_4LightAtten0",
    "ovana_LightColor0", "ovana_LightColor1", "ovana_LightColor2", "ovana_LightColor3",
    "_WorldSpaceLightPos0", "_LightColor0",
};

struct LightNames
{
    // An entry stays -1 unless the name lookup writes an index, and SetVector skips negative
    // entries.
    int vector[kLightVectorCount];
    int lightMatrix = -1;
    int vertexLightKeyword;
    LightNames()
    {
        for (int i = 0; i < kLightVectorCount; ++i)
        {
            vector[i] = -1;
            IsBuiltinVectorParam(kLightVectorNames[i], vector[i]);
        }
        IsBuiltinMatrixParam("_LightMatrix0", lightMatrix);
        vertexLightKeyword = GetShaderKeyword("VERTEXLIGHT_ON");
    }
};

// The names are resolved once, on the first call, and then kept, so the parameter and keyword
// tables must be ready by then.
const LightNames& Names()
{
    static const LightNames names;
    return names;
}

void SetVector(BuiltinShaderParamValues& values, int which, const Vector4f& value)
{
    const int index = Names().vector[which];
    if (index >= 0)
        values.SetVectorParam(static_cast<BuiltinShaderVectorParam>(index), value);
}

// Without a game object or transform the local direction is returned unrotated.
Vector3f TransformDirectionOf(const Light& light, const Vector3f& local)
{
    GameObject* gameObject = light.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? ::GetTransform(*gameObject) : nullptr;
    return transform != nullptr ? transform->TransformDirection(local) : local;
}

// The direction towards a directional light.
Vector3f TowardsLight(const Light& light) { return TransformDirectionOf(light, Vector3f(0.0f, 0.0f, -1.0f)); }

void SetLightMatrix(BuiltinShaderParamValues& values, const Light& light)
{
    if (Names().lightMatrix < 0)
        return;
    const BuiltinShaderMatrixParam param = static_cast<BuiltinShaderMatrixParam>(Names().lightMatrix);
    // Starts from the current value, so whatever GetLightMatrix leaves unwritten is stored back
    // unchanged.
    Matrix4x4f matrix = values.GetMatrixParam(param);
    light.GetLightMatrix(light.GetWorldToLocalMatrix(), matrix);
    values.SetMatrixParam(param, matrix);
}
} // namespace

// ---- Coefficients -----------------------------------------------------------------------------
void AddLightToSH(const VisibleNode& node, const Light& light, ObjectLightBlock& block, float weight)
{
    // Adds to block.sh without clearing it, so several lights can accumulate; the caller must
    // supply initialised sums.
    Vector3f d;
    float s = light.GetIntensity();
    if (light.GetType() == kLightDirectional)
    {
        d = TowardsLight(light);
    }
    else
    {
        const Vector3f o = node.worldAABB.m_Center;
        const Vector3f v = light.GetWorldPosition() - o;
        const float length = Magnitude(v);
        // A light at the object's centre has no usable direction. The zero vector avoids the
        // division and leaves only the direction-free parts of coefficients 0 and 6.
        d = length > 0.00001f ? v * (1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
        const float scale = 1.0f / node.inverseScale;
        // Squared half-diagonal of the object's box, with the local extent brought to world scale;
        // node.inverseScale must not be zero.
        const float size2 = SqrMagnitude(node.localAABB.m_Extent * scale);
        const float range2 = light.GetRange() * light.GetRange();
        // An object larger than the light's range is lit only in part, so the light is dimmed by
        // the ratio of squares: with size2 16 and range2 4, s drops to a quarter.
        if (size2 > range2)
            s *= range2 / size2;
        // The distance never counts as less than the object's own radius, so a light inside the
        // bounds doesn't flare up as it nears the centre: squared distance 1 with size2 4
        // attenuates as 4.
        s *= light.AttenuateApprox(std::max(SqrMagnitude(v), size2));
    }
    // Only the colour is converted; intensity and weight multiply afterwards and so stay linear in
    // the result.
    const ColorRGBAf color = GammaToActiveColorSpace(light.GetColor());
    const float factor = s * 2.0f * weight * 2.95679307f;
    const float col[3] = {color.r * factor, color.g * factor, color.b * factor};
    for (int c = 0; c < 3; ++c)
    {
        float* sh = block.sh;
        // Channels are interleaved, coefficient * 3 + c. The signs and order of these terms must
        // agree with SetSHConstants, which multiplies by matching signs: for d = (1, 0, 0),
        // coefficient 3 is negative and its factor there turns it positive again.
        sh[0 * 3 + c] += 0.282094806f * col[c];
        sh[1 * 3 + c] += -0.488602519f * d.y * col[c];
        sh[2 * 3 + c] += 0.488602519f * d.z * col[c];
        sh[3 * 3 + c] += -0.488602519f * d.x * col[c];
        sh[4 * 3 + c] += 1.09254849f * d.x * d.y * col[c];
        sh[5 * 3 + c] += -1.09254849f * d.y * d.z * col[c];
        sh[6 * 3 + c] += 0.946174681f * (d.z * d.z - 0.333333343f) * col[c];
        sh[7 * 3 + c] += -1.09254849f * d.x * d.z * col[c];
        sh[8 * 3 + c] += 0.546274245f * (d.x * d.x - d.y * d.y) * col[c];
    }
}

// Repacks nine coefficients per channel into seven vectors: linear and constant terms in the first
// three, four quadratic terms in the next three, and the last quadratic term of all channels in
// kSHC.
void SetSHConstants(const float sh[kSHCoefficientCount], BuiltinShaderParamValues& values)
{
    for (int c = 0; c < 3; ++c)
    {
        auto k = [&](int coefficient) { return sh[coefficient * 3 + c]; };
        // The constant slot also subtracts a third of the z-squared factor used below (0.0788
        // against 0.2365), which carries the -1/3 part of coefficient 6.
        SetVector(values, kSHAr + c,
                  Vector4f(-0.325734973f * k(3), -0.325734973f * k(1), 0.325734973f * k(2),
                           0.282094777f * k(0) - 0.0788478926f * k(6)));
        SetVector(values, kSHBr + c,
                  Vector4f(0.273137093f * k(4), -0.273137093f * k(5), 0.236543685f * k(6), -0.273137093f * k(7)));
    }
    SetVector(values, kSHC, Vector4f(0.136568546f * sh[8 * 3 + 0], 0.136568546f * sh[8 * 3 + 1],
                                     0.136568546f * sh[8 * 3 + 2], 1.0f));
}

// ---- Forward constants ------------------------------------------------------------------------
void SetupForwardBaseLights(const ObjectLightBlock& block)
{
    BuiltinShaderParamValues& values = GetActiveBuiltinParamValues();
    SetSHConstants(block.sh, values);

    ShaderKeywordSet& keywords = GetEnabledShaderKeywords();
    const int count = block.vertexLightCount;
    if (count == 0)
    {
        // The vertex light vectors keep their old values in this case; only the keyword changes.
        keywords.Disable(Names().vertexLightKeyword);
    }
    else
    {
        // Positions are stored transposed, one vector per axis with a lane per light. Unused lanes
        // keep position 0 and attenuation 1.
        float x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0}, z[4] = {0, 0, 0, 0}, atten[4] = {1, 1, 1, 1};
        Vector4f colors[4];
        Light* const* lights = block.GetVertexLights();
        for (int i = 0; i < std::min(count, 4); ++i)
        {
            const Light& light = *lights[i];
            float w = 2.0f * light.GetIntensity();
            // A pixelFade of 1 means no fade, so the first light keeps full weight. Otherwise it
            // gets the complement: intensity 1.5 and pixelFade 0.25 give 3 * 0.75 = 2.25. A lone
            // light that takes this branch skips vertexFade.
            if (i == 0 && block.pixelFade != 1.0f)
                w *= 1.0f - block.pixelFade;
            else if (i == count - 1)
                w *= block.vertexFade;
            const Vector3f& p = light.GetWorldPosition();
            x[i] = p.x;
            y[i] = p.y;
            z[i] = p.z;
            atten[i] = CalculateQuadAttenuation(light.GetRange());
            const ColorRGBAf c = GammaToActiveColorSpace(light.GetColor());
            // Alpha comes from the stored colour, since the conversion concerns only r, g and b,
            // but it is scaled by the same weight.
            colors[i] = Vector4f(c.r * w, c.g * w, c.b * w, light.GetColor().a * w);
        }
        SetVector(values, k4LightPosX0, Vector4f(x[0], x[1], x[2], x[3]));
        SetVector(values, k4LightPosY0, Vector4f(y[0], y[1], y[2], y[3]));
        SetVector(values, k4LightPosZ0, Vector4f(z[0], z[1], z[2], z[3]));
        SetVector(values, k4LightAtten0, Vector4f(atten[0], atten[1], atten[2], atten[3]));
        for (int i = 0; i < 4; ++i)
            SetVector(values, kLightColor0 + i, colors[i]);
        keywords.Enable(Names().vertexLightKeyword);
    }

    const Light* main = block.mainLight;
    if (main == nullptr)
    {
        // Black cancels the colour left by an earlier draw; the position, matrix and light keyword
        // stay as they were.
        SetVector(values, kLightColorMain, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const Vector3f towards = TowardsLight(*main);
    SetVector(values, kWorldSpaceLightPos0, Vector4f(towards.x, towards.y, towards.z, 0.0f));
    SetLightMatrix(values, *main);
    main->SetLightKeyword();
    main->SetPropsToShader(1.0f);
}

// Sets up one additional light and leaves the harmonics and vertex light constants alone. A w of 0
// marks xyz as a direction towards the light, 1 as a world position.
void SetupForwardAddLight(const Light& light, float blend)
{
    BuiltinShaderParamValues& values = GetActiveBuiltinParamValues();
    if (light.GetType() == kLightDirectional)
    {
        const Vector3f towards = TowardsLight(light);
        SetVector(values, kWorldSpaceLightPos0, Vector4f(towards.x, towards.y, towards.z, 0.0f));
    }
    else
    {
        const Vector3f& p = light.GetWorldPosition();
        SetVector(values, kWorldSpaceLightPos0, Vector4f(p.x, p.y, p.z, 1.0f));
    }
    SetLightMatrix(values, light);
    light.SetLightKeyword();
    light.SetPropsToShader(blend);
}

// ---- Vertex lights ----------------------------------------------------------------------------
void SetupVertexLights(int count, Light* const* lights)
{
    // Lights past the device limit are dropped from the end, so the list's order decides which
    // survive: 10 lights with a limit of 8 set the first 8. A negative count becomes 0.
    const int n = std::max(0, std::min(count, GetDeviceCapabilities().maxLights));
    for (int i = 0; i < n; ++i)
        lights[i]->SetupVertexLight(i);
    GetGfxDevice().DisableLights(n);
}

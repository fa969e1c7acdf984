// Sections: class; life cycle; checks; derived values; render-loop
// operations; free functions.
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cmath>

#include "External/prismoda/Library/PropertySheet.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Texture/Builtin/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Class ------------------------------------------------------------------------------------
namespace
{
// Turns a light's settings into the values that rendering uses. Precalc derives the final colour,
// cone terms, cookie texture, matrix kind and keyword kind, then refreshes the halo and flare; the
// render-loop operations read those results. The cached position and matrix are refreshed when the
// light joins the manager, loads while active or moves while added. A separate flag marks the
// cached device light as stale, and SetupVertexLight rebuilds it on the next use. The light holds
// its halo and flare by handle and gives them back when it leaves the manager.
void InitializeLightClass()
{
    RegisterMessageCallback(Light::kClassID, kOnTransformChanged,
                            &MessageMethod<Light, int, &Light::TransformChanged>, kIntMessageParameter);
}

const float kPi = 3.14159265358979323846f;

// The values for the default spot angle of 30 degrees.
const float kDefaultSpotCotangent = 3.7320507f;
// Half of 30 degrees is 15: 1 / cos 15 is about 1.035, and the cotangent above is cos 15 / sin 15,
// the same formulas as in Precalc.
const float kDefaultSpotSecant = 1.0352762f;

int LightColorIndex()
{
    // Looked up on the first call and kept. It starts at -1, which SetPropsToShader takes as no
    // such parameter and skips the colour.
    static const int index = [] {
        int found = -1;
        IsBuiltinVectorParam("_LightColor0", found);
        return found;
    }();
    return index;
}

const FastPropertyName& LightTextureName()
{
    static const FastPropertyName name("_LightTexture0");
    return name;
}

Texture* ResolveTexture(int32_t instanceID)
{
    // Precalc stores the texture as an instance ID, so each use looks it up anew instead of
    // holding a pointer to a texture that may be gone.
    return instanceID != 0 ? DynamicCast<Texture>(Object::IDToPointer(instanceID)) : nullptr;
}

const Transform* LightTransform(const Light& light)
{
    GameObject* gameObject = light.GetGameObjectPtr();
    return gameObject != nullptr ? ::GetTransform(*gameObject) : nullptr;
}

bool IsCubemap(const Texture& texture) { return Object::IsDerivedFromClassID(texture.GetClassIDVirtual(), kCubemapClassID); }

// Point lights project a cube map, the others a flat texture; spot cookies
// must also be square.
bool IsCookieOfRightKind(int type, const Texture& cookie)
{
    if ((type == kLightPoint) != IsCubemap(cookie))
        return false;
    return type != kLightSpot || cookie.GetDataWidth() == cookie.GetDataHeight();
}
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(Light, kConcreteClass, &InitializeLightClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Light)

// ---- Life cycle -------------------------------------------------------------------------------
Light::Light(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Type(kLightPoint), m_Color(1.0f, 1.0f, 1.0f, 1.0f), m_Intensity(1.0f),
      m_Range(10.0f), m_SpotAngle(30.0f), m_CookieSize(10.0f), m_DrawHalo(false), m_ActuallyLightmapped(false),
      m_RenderMode(0), m_CullingMask(0xffffffffu), m_Lightmapping(1), m_WorldPosition(0.0f, 0.0f, 0.0f),
      m_FinalColor(1.0f, 1.0f, 1.0f, 1.0f), m_CotanHalfSpotAngle(kDefaultSpotCotangent),
      m_InvCosHalfSpotAngle(kDefaultSpotSecant), m_CookieTexture(0), m_MatrixKind(kLightMatrixPoint),
      m_KeywordKind(kLightKeywordDirectional), m_HaloHandle(0), m_FlareHandle(-1), m_GfxLightValid(false),
      m_ScreenRect(0.0f, 0.0f, 0.0f, 0.0f), m_ListNode(this)
{
    m_WorldToLocalMatrix.SetIdentity();
}

Light::~Light()
{
    // A light destroyed without leaving its manager must not stay linked,
    // nor stay the main light or a culled light.
    LightManager* manager = GetLightManagerPtr();
    if (manager != nullptr)
        manager->RemoveLight(*this);
    else
        m_ListNode.RemoveFromList();
}

void Light::Reset()
{
    Super::Reset();
    m_Type = kLightPoint;
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Shadows.Reset();
    m_DrawHalo = false;
    m_ActuallyLightmapped = false;
    m_RenderMode = 0;
    m_CullingMask = 0xffffffffu;
    m_Lightmapping = 1;
    // These two belong to the 30 degrees set above. The final colour and the cookie values change
    // only when Precalc runs.
    m_CotanHalfSpotAngle = kDefaultSpotCotangent;
    m_InvCosHalfSpotAngle = kDefaultSpotSecant;
}

void Light::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    if ((mode & 1) == 0 && GetEnabled() && gameObject != nullptr && gameObject->IsActive())
    {
        UpdateCachedTransform();
        if (LightManager* manager = GetLightManagerPtr())
            manager->UpdateMainLight(*this);
        SetupHalo();
        SetupFlare();
    }
    // The cached device light was built from the settings before the load, so the next
    // SetupVertexLight has to build it again.
    m_GfxLightValid = false;
    // Runs for an inactive or disabled light too: its derived values are made, while SetupHalo and
    // SetupFlare inside see that it is not wanted and give up any handle.
    Precalc();
}

void Light::AddToManager()
{
    // TransformChanged does not refresh the cached position and matrix of a light outside the
    // manager, so they may be old and are read again before it joins.
    UpdateCachedTransform();
    if (LightManager* manager = GetLightManagerPtr())
        manager->AddLight(*this);
    SetupHalo();
    SetupFlare();
}

void Light::RemoveFromManager()
{
    // The link and the two handles are checked separately, so a second call finds nothing left and
    // does nothing.
    if (m_ListNode.IsInList())
    {
        if (LightManager* manager = GetLightManagerPtr())
            manager->RemoveLight(*this);
        else
            m_ListNode.RemoveFromList();
    }
    // Handle 0 means no halo, while -1 means no flare. Without a halo manager there is nothing to
    // give back and the handle is just forgotten.
    if (m_HaloHandle != 0)
        if (HaloManager* halos = GetHaloManagerPtr())
            halos->RemoveHalo(m_HaloHandle);
    m_HaloHandle = 0;
    if (m_FlareHandle != -1)
        GetFlareManager().RemoveFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

void Light::TransformChanged(int)
{
    if (IsAddedToManager())
    {
        UpdateCachedTransform();
        // Besides the derived values this moves the halo and flare, which hold copies of the
        // position passed to them.
        Precalc();
    }
    // Cleared for a light outside the manager as well, since ComputeGfxLight reads the transform
    // directly.
    m_GfxLightValid = false;
}

void Light::UpdateCachedTransform()
{
    const Transform* transform = LightTransform(*this);
    if (transform == nullptr)
        return;
    // Scale is left out so that the game object's scale does not stretch the light: GetLightMatrix
    // sizes it from m_Range and m_CookieSize alone. Without a transform the last values stay.
    m_WorldToLocalMatrix = transform->GetWorldToLocalMatrixNoScale();
    m_WorldPosition = transform->GetPosition();
}

Vector3f Light::GetForwardDirection() const
{
    const Transform* transform = LightTransform(*this);
    return transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : Vector3f(0.0f, 0.0f, 1.0f);
}

// ---- Checks -----------------------------------------------------------------------------------
namespace
{
// NaN becomes the lower bound.
float ClampOrLow(float value, float low, float high)
{
    // Every ordered comparison with NaN is false, so the negated test catches it; value < low
    // would let NaN through both tests.
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

// NaN gives the lower bound here too. Infinity passes, and IsValidToRender turns down a light with
// an infinite range.
float AtLeast(float value, float low) { return value >= low ? value : low; }

// Low, medium, high and very high.
const int kLastShadowResolution = 3;
} // namespace

void ShadowSettings::Clamp()
{
    m_Bias = ClampOrLow(m_Bias, 0.0f, 10.0f);
    m_Softness = ClampOrLow(m_Softness, 1.0f, 8.0f);
    m_SoftnessFade = ClampOrLow(m_SoftnessFade, 0.1f, 5.0f);
    // The map size is shifted by the resolution: a damaged value (only -1, the
    // quality level's, and 0 to 3 are resolutions) takes the quality level's.
    if (m_Resolution < -1 || m_Resolution > kLastShadowResolution)
        m_Resolution = -1;
}

void Light::ClampSettings()
{
    m_Range = AtLeast(m_Range, 0.0f);
    // These bounds keep the half angle between 0.5 and 89.5 degrees, where neither the sine nor
    // the cosine that Precalc divides by is zero.
    m_SpotAngle = ClampOrLow(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = AtLeast(m_CookieSize, 0.0f);
    m_Shadows.Clamp();
}

void Light::ValidateCookie()
{
    Texture* cookie = m_Cookie;
    if (cookie == nullptr)
        return;
    if ((m_Type == kLightPoint) != IsCubemap(*cookie))
    {
        // The reference itself is dropped here, whereas Precalc only passes over a cookie of the
        // wrong kind and leaves the setting as it is.
        m_Cookie = PPtr<Texture>();
        return;
    }
    if (m_Type == kLightSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
    {
        ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
        m_Cookie = PPtr<Texture>();
    }
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    ValidateCookie();
    ClampSettings();
}

// ---- Derived values ---------------------------------------------------------------------------
void Light::Precalc()
{
    // Loads do not run the consistency check, so the values derived here
    // are made from a clamped spot angle and a cookie of the right kind only.
    m_SpotAngle = ClampOrLow(m_SpotAngle, 1.0f, 179.0f);
    Texture* cookie = GetLightCookie(*this);
    if (cookie != nullptr && !IsCookieOfRightKind(m_Type, *cookie))
        cookie = nullptr;

    switch (m_Type)
    {
    case kLightSpot:
    {
        Texture* spotCookie = cookie;
        // Without a cookie of its own a spot light borrows the one in the render settings. Matrix
        // and keyword are the same either way, so only the texture differs.
        if (spotCookie == nullptr)
            if (RenderSettings* settings = GetRenderSettingsPtr())
                spotCookie = settings->GetSpotCookie();
        m_CookieTexture = spotCookie != nullptr ? spotCookie->GetInstanceID() : 0;
        m_MatrixKind = kLightMatrixSpot;
        m_KeywordKind = kLightKeywordSpot;
        break;
    }
    case kLightDirectional:
        m_CookieTexture = cookie != nullptr ? cookie->GetInstanceID() : 0;
        // Without a cookie there is nothing to project, and GetLightMatrix then leaves its output
        // alone.
        m_MatrixKind = cookie != nullptr ? kLightMatrixDirectionalCookie : kLightMatrixNone;
        m_KeywordKind = cookie != nullptr ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
        break;
    case kLightPoint:
    {
        Texture* pointCookie = cookie != nullptr ? cookie : GetAttenuationTexture();
        m_CookieTexture = pointCookie != nullptr ? pointCookie->GetInstanceID() : 0;
        m_MatrixKind = kLightMatrixPoint;
        // The keyword goes by the light's own cookie, not by pointCookie, which is normally set
        // either way because the attenuation texture stands in.
        m_KeywordKind = cookie != nullptr ? kLightKeywordPointCookie : kLightKeywordPoint;
        break;
    }
    // Any other type, such as an area light, keeps the texture, matrix kind and keyword kind it
    // had before.
    default:
        break;
    }

    // The colour is converted before the intensity is applied. Converting the product would bend
    // the intensity along the gamma curve as well. Alpha is not converted but is scaled like the
    // rest.
    GammaToActiveColorSpace(m_Color, m_FinalColor);
    m_FinalColor.r *= m_Intensity;
    m_FinalColor.g *= m_Intensity;
    m_FinalColor.b *= m_Intensity;
    m_FinalColor.a *= m_Intensity;

    const float a = (m_SpotAngle * 0.5f / 360.0f) * 2.0f * kPi;
    // A spot angle of 60 degrees gives a = 0.5236, a cotangent of about 1.732 and, below, an
    // inverse cosine of about 1.155.
    m_CotanHalfSpotAngle = std::cos(a) / std::sin(a);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(a);

    // Both come last because SetupFlare passes on the final colour made above.
    SetupHalo();
    SetupFlare();
}

void Light::SetupHalo()
{
    GameObject* gameObject = GetGameObjectPtr();
    HaloManager* halos = GetHaloManagerPtr();
    const bool wanted = m_DrawHalo && GetEnabled() && gameObject != nullptr && gameObject->IsActive();
    if (wanted && halos != nullptr)
    {
        const RenderSettings* settings = GetRenderSettingsPtr();
        const float s = settings != nullptr ? settings->GetHaloStrength() : 0.0f;
        if (m_HaloHandle == 0)
            m_HaloHandle = halos->AddHalo();
        // No halo was given out. The handle stays 0, so the next call asks again.
        if (m_HaloHandle == 0)
            return;
        // Made from m_Color as set, not from the converted colour. Strength 0.5, intensity 1 and
        // alpha 0.5 give k = 0.25: a red of 1 becomes 0.25 and the alpha 0.125. The strength also
        // scales the size, so range 10 gives 5.
        const float k = s * m_Intensity * m_Color.a;
        const ColorRGBAf color(m_Color.r * k, m_Color.g * k, m_Color.b * k, m_Color.a * k);
        const Transform* transform = LightTransform(*this);
        const Vector3f position = transform != nullptr ? transform->GetPosition() : m_WorldPosition;
        halos->UpdateHalo(m_HaloHandle, position, ConvertColorToRGBA32(color), s * m_Range,
                          1u << (gameObject->GetLayer() & 31));
        return;
    }
    // Reached when no halo is wanted or no manager exists; in the second case the handle is only
    // forgotten.
    if (m_HaloHandle != 0 && halos != nullptr)
        halos->RemoveHalo(m_HaloHandle);
    m_HaloHandle = 0;
}

// No flare asset class is registered, so the reference never resolves and
// no light holds a flare today; the set-up stays whole for when one does.
void Light::SetupFlare()
{
    GameObject* gameObject = GetGameObjectPtr();
    const bool wanted =
        m_Flare.Resolve() != nullptr && GetEnabled() && gameObject != nullptr && gameObject->IsActive();
    if (!wanted)
    {
        if (m_FlareHandle != -1)
            GetFlareManager().RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
        return;
    }
    const bool directional = m_Type == kLightDirectional;
    const Transform* transform = LightTransform(*this);
    // A directional light has no place, so its direction travels in the position argument and the
    // directional flag says which of the two it is.
    const Vector3f position = directional ? GetForwardDirection()
                                          : (transform != nullptr ? transform->GetPosition() : m_WorldPosition);
    FlareManager& flares = GetFlareManager();
    // A handle already held is updated in place, so repeated calls from Precalc do not add more
    // flares.
    if (m_FlareHandle == -1)
        m_FlareHandle = flares.AddFlare();
    const RenderSettings* settings = GetRenderSettingsPtr();
    flares.UpdateFlare(m_FlareHandle, m_Flare.GetInstanceID(), position, directional,
                       settings != nullptr ? settings->GetFlareStrength() : 0.0f, m_FinalColor,
                       1u << (gameObject->GetLayer() & 31), 6u);
}

// ---- Render-loop operations -------------------------------------------------------------------
void Light::SetupVertexLight(int index)
{
    // Whatever changes a value that ComputeGfxLight reads must clear this flag, or the device goes
    // on getting the old light.
    if (!m_GfxLightValid)
    {
        ComputeGfxLight(m_CachedGfxLight);
        m_GfxLightValid = true;
    }
    GetGfxDevice().SetLight(index, m_CachedGfxLight);
}

void Light::ComputeGfxLight(GfxVertexLight& out) const
{
    out.type = m_Type;
    const Transform* transform = LightTransform(*this);
    const Vector3f position = transform != nullptr ? transform->GetPosition() : m_WorldPosition;
    const Vector3f forward = GetForwardDirection();
    switch (m_Type)
    {
    case kLightSpot:
        // The fourth component is 1 for a place and 0 for a direction; the directional case below
        // puts its forward vector in the same field with a 0.
        out.position = Vector4f(position.x, position.y, position.z, 1.0f);
        out.spotDirection = Vector4f(forward.x, forward.y, forward.z, 0.0f);
        out.quadAtten = CalculateQuadAttenuation(m_Range);
        out.spotAngle = m_SpotAngle;
        break;
    case kLightDirectional:
        out.position = Vector4f(forward.x, forward.y, forward.z, 0.0f);
        out.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        // No attenuation: a directional light is equally strong at any distance.
        out.quadAtten = 0.0f;
        out.spotAngle = -1.0f;
        break;
    case kLightPoint:
        out.position = Vector4f(position.x, position.y, position.z, 1.0f);
        out.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        out.quadAtten = CalculateQuadAttenuation(m_Range);
        out.spotAngle = -1.0f;
        break;
    case kLightArea:
        break;
    default:
        ErrorStringObject("Unsupported light type", GetInstanceID());
        break;
    }
    out.color = m_FinalColor;
    out.range = m_Range;
}

void Light::SetPropsToShader(float blend) const
{
    const int index = LightColorIndex();
    // blend scales all four channels, so 0.5 passes on half the light without touching
    // m_FinalColor.
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(
            static_cast<BuiltinShaderVectorParam>(index),
            Vector4f(m_FinalColor.r * blend, m_FinalColor.g * blend, m_FinalColor.b * blend, m_FinalColor.a * blend));
    Texture* cookie = ResolveTexture(m_CookieTexture);
    Prismoda::PropertySheet* sheet = Prismoda::GetGlobalPropertySheet();
    // When the ID no longer resolves nothing is set, and the sheet keeps the texture it had.
    if (cookie != nullptr && sheet != nullptr)
        sheet->SetTexture(LightTextureName(), cookie);
}

void Light::SetLightKeyword() const
{
    ShaderKeywordSet& keywords = GetEnabledShaderKeywords();
    // The light keywords take the first kLightKeywordCount places in the set. All are cleared
    // first, so the previous light's keyword does not stay on beside this one.
    for (int keyword = 0; keyword < kLightKeywordCount; ++keyword)
        keywords.Disable(keyword);
    keywords.Enable(m_KeywordKind);
}

void Light::GetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    Matrix4x4f scale;
    switch (m_MatrixKind)
    {
    case kLightMatrixSpot:
    {
        Matrix4x4f projection;
        // Makes w equal to 2 * z / cotangent. At the edge of the cone x is z / cotangent, so x / w
        // is 0.5 at any depth. For 90 degrees the cotangent is 1 and w is 2 * z.
        projection.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
        projection.Get(3, 3) = 0.0f;
        const float inverseRange = 1.0f / m_Range;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        Matrix4x4f scaled;
        MultiplyMatrices4x4(&projection, &scale, &scaled);
        // The rightmost matrix acts first: world to light space, then the scale by range, then the
        // projection.
        MultiplyMatrices4x4(&scaled, &worldToLight, &out);
        break;
    }
    case kLightMatrixPoint:
    {
        // Distances become fractions of the range: with range 10, a point 5 units away ends at
        // length 0.5. A range of 0 would divide by zero, so ask IsValidToRender first.
        const float inverseRange = 1.0f / m_Range;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        MultiplyMatrices4x4(&scale, &worldToLight, &out);
        break;
    }
    case kLightMatrixDirectionalCookie:
    {
        Matrix4x4f translate;
        // Moves the light's axis to the middle of the cookie. With size 10, x = 0 lands on 0.5 and
        // x = 5 on 1, the edge. Depth is flattened by the zero scale.
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        const float inverseSize = 1.0f / m_CookieSize;
        scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
        Matrix4x4f placed;
        MultiplyMatrices4x4(&translate, &scale, &placed);
        MultiplyMatrices4x4(&placed, &worldToLight, &out);
        break;
    }
    // The caller's matrix is left as it came, as for a directional light without a cookie.
    default:
        break;
    }
}

bool Light::IsValidToRender() const
{
    // Non-finite settings from a file never reach the device.
    if (!std::isfinite(m_Range) || !std::isfinite(m_FinalColor.r) || !std::isfinite(m_FinalColor.g) ||
        !std::isfinite(m_FinalColor.b) || !std::isfinite(m_FinalColor.a))
        return false;
    // Point and spot lights divide by the range in their matrix and attenuation, so a range near
    // zero is refused. Other types need only finite values.
    if (m_Type == kLightPoint)
        return m_Range >= 1e-8f;
    if (m_Type == kLightSpot)
        return !(m_Range < 0.001f || m_SpotAngle < 0.001f);
    return true;
}

float Light::AttenuateApprox(float squaredDistance) const
{
    // With range 10 this gives 1 at the light, about 0.138 at distance 5 and about 0.038 at
    // distance 10. It does not fall to zero at the range.
    return 1.0f / (1.0f + CalculateQuadAttenuation(m_Range) * squaredDistance);
}

int Light::GetShadowResolution() const
{
    // A resolution of -1 defers to the quality level. Both values are clamped because loads do not
    // run ShadowSettings::Clamp; without quality settings the lowest resolution is used.
    if (m_Shadows.m_Resolution != -1)
        return std::clamp(m_Shadows.m_Resolution, 0, kLastShadowResolution);
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? std::clamp(quality->GetCurrent().shadowResolution, 0, kLastShadowResolution) : 0;
}

// ---- Free functions ---------------------------------------------------------------------------
float CalculateQuadAttenuation(float range)
{
    // Range 10 gives 0.25. The range must not be zero.
    return 25.0f / (range * range);
}

void GammaToActiveColorSpace(const ColorRGBAf& in, ColorRGBAf& out)
{
    // Alpha is passed through unconverted. The new colour is complete before it is assigned, so in
    // and out may be the same object.
    if (GetActiveColorSpace() == 1)
        out = ColorRGBAf(GammaToLinearSpace(in.r), GammaToLinearSpace(in.g), GammaToLinearSpace(in.b), in.a);
    else
        out = in;
}

ColorRGBAf GammaToActiveColorSpace(const ColorRGBAf& in)
{
    ColorRGBAf out;
    GammaToActiveColorSpace(in, out);
    return out;
}

void SetLightScissorRect(const Rectf& rect, const Rectf& viewport, bool relative, GfxDevice& device)
{
    // rect is in fractions of the viewport: x 0.25 and width 0.5 of an 800 pixel wide viewport
    // give 200 and 400. Unless relative is set, the viewport's own corner is added, so a viewport
    // at 100 moves x to 300.
    Rectf pixels(rect.x * viewport.width, rect.y * viewport.height, rect.width * viewport.width,
                 rect.height * viewport.height);
    if (!relative)
    {
        pixels.x += viewport.x;
        pixels.y += viewport.y;
    }
    RectInt scissor = RectfToRectInt(pixels);
    // The flip works on whole pixels, so it follows the conversion and comes before the device
    // gets the rectangle.
    FlipScreenRectIfNeeded(device, scissor);
    device.SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
}

void ApplyLightScissor(bool enable, const RectInt& rect, GfxDevice& device)
{
    // The rectangle goes to the device as it is, so it must already be in pixels and flipped where
    // needed. Without one the scissor is turned off, or an earlier light's rectangle would still
    // cut this one.
    if (enable)
        device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    else
        device.DisableScissor();
}

#pragma once
// Light: the real-time light component. It keeps the stored settings and the
// values the render loops read every frame (final colour, spot factors,
// cookie, keyword and light-matrix kinds, the cached world-to-light matrix
// and position, the device light record), and joins the light manager while
// it is enabled on an active game object. Beside it: the attenuation curve,
// the colour-space conversion and the per-light scissor.
//
// Sections: shadow settings; kinds; the class; free functions; transfer.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/StoredValueTypes.h"
#include "Runtime/Utilities/LinkedList.h"

class Transform;
struct RectInt;

// ---- Shadow settings ----------------------------------------------------------------------
struct ShadowSettings
{
    int32_t m_Type = 0; // 0: no shadows
    int32_t m_Resolution = -1; // -1: the quality level's
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    void Reset() { *this = ShadowSettings(); }
    void Clamp();

    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("m_Type", m_Type);
        transfer.Transfer("m_Resolution", m_Resolution);
        transfer.Transfer("m_Strength", m_Strength);
        transfer.Transfer("m_Bias", m_Bias);
        transfer.Transfer("m_Softness", m_Softness);
        transfer.Transfer("m_SoftnessFade", m_SoftnessFade);
    }
};

// ---- Kinds ----------------------------------------------------------------------------------
enum LightType
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3, // accepted, but takes no cookie, position or direction
};

// Equal to the indices of the keywords of those names in the keyword map.
enum LightKeyword
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
    kLightKeywordCount = 5,
};

enum LightMatrixKind
{
    kLightMatrixSpot = 0,
    kLightMatrixPoint = 1,
    kLightMatrixDirectionalCookie = 2,
    kLightMatrixNone = 3,
};

// The light's "BitField" writes version 2 (the camera's writes none).
struct StoredLightBitField
{
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer("m_Bits", bits);
    }
};

struct FlareClassTag
{
    enum : int { kClassID = kFlareClassID };
    static constexpr const char* kClassName = "Flare";
};

// ---- The class --------------------------------------------------------------------------------
class Light : public Behaviour
{
    DECLARE_OBJECT_CLASS(Light, kLightClassID, Behaviour)
public:
    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void CheckConsistency() override;
    void FinishLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // "OnTransformChanged".
    void TransformChanged(int changeMask);

    // Derived values: cookie and kinds, final colour, spot factors; then
    // halo and flare. Also clamps what the load left unchecked.
    void Precalc();
    void SetupHalo();
    void SetupFlare();

    // For the render loops and the selection.
    void SetupVertexLight(int index);
    void ComputeGfxLight(GfxVertexLight& out) const;
    void SetPropsToShader(float blend) const;
    void SetLightKeyword() const;
    void GetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    bool IsValidToRender() const;
    float AttenuateApprox(float squaredDistance) const;
    int GetShadowResolution() const;
    // The world direction of local (0, 0, 1), read from the transform.
    Vector3f GetForwardDirection() const;

    // Settings.
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity) { m_Intensity = intensity; }
    float GetRange() const { return m_Range; }
    void SetRange(float range) { m_Range = range; }
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle) { m_SpotAngle = angle; }
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size) { m_CookieSize = size; }
    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    ShadowSettings& GetWritableShadowSettings() { return m_Shadows; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    int GetLightmappingForRender() const { return m_Lightmapping; }
    void SetLightmapping(int mode) { m_Lightmapping = mode; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool value) { m_ActuallyLightmapped = value; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool value) { m_DrawHalo = value; }
    const PPtr<Texture>& GetCookiePPtr() const { return m_Cookie; }
    void SetCookie(Texture* cookie) { m_Cookie = PPtr<Texture>(cookie); }
    int32_t GetFlareInstanceID() const { return m_Flare.GetInstanceID(); }

    // Derived and cached values.
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocalMatrix; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    int32_t GetCookieTextureID() const { return m_CookieTexture; }
    int GetLightKeyword() const { return m_KeywordKind; }
    int GetLightMatrixKind() const { return m_MatrixKind; }
    const Rectf& GetScreenRect() const { return m_ScreenRect; }
    void SetScreenRect(const Rectf& rect) { m_ScreenRect = rect; }
    bool IsCachedGfxLightValid() const { return m_GfxLightValid; }
    // True while the light is in the manager's ring.
    bool IsInLightList() const { return m_ListNode.IsInList(); }
    ListNode<Light>& GetListNode() { return m_ListNode; }
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }

private:
    void UpdateCachedTransform();
    // Point lights take cube maps, others anything else; spot cookies square.
    void ValidateCookie();
    void ClampSettings();

    // Stored.
    int32_t m_Type;
    ColorRGBAf m_Color;
    float m_Intensity;
    float m_Range;
    float m_SpotAngle;
    float m_CookieSize;
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo;
    bool m_ActuallyLightmapped;
    ForeignClassPPtr<FlareClassTag> m_Flare;
    int32_t m_RenderMode;
    uint32_t m_CullingMask;
    int32_t m_Lightmapping;

    // Derived.
    Matrix4x4f m_WorldToLocalMatrix;
    Vector3f m_WorldPosition;
    ColorRGBAf m_FinalColor;
    float m_CotanHalfSpotAngle;
    float m_InvCosHalfSpotAngle;
    int32_t m_CookieTexture;
    int32_t m_MatrixKind;
    int32_t m_KeywordKind;
    int32_t m_HaloHandle;
    int32_t m_FlareHandle;
    GfxVertexLight m_CachedGfxLight;
    bool m_GfxLightValid;
    Rectf m_ScreenRect;
    ListNode<Light> m_ListNode;
};

DECLARE_CLASS_ENTRY(Light)

// ---- Free functions ---------------------------------------------------------------------------
// CalculateLightAttenuation is the built-in textures' (GeneratedTextures.h).
float CalculateQuadAttenuation(float range);
// The colour as the active colour space draws it (linear converts r, g, b).
void GammaToActiveColorSpace(const ColorRGBAf& in, ColorRGBAf& out);
ColorRGBAf GammaToActiveColorSpace(const ColorRGBAf& in);
void SetLightScissorRect(const Rectf& rect, const Rectf& viewport, bool relative, GfxDevice& device);
void ApplyLightScissor(bool enable, const RectInt& rect, GfxDevice& device);

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer("m_Type", m_Type);
    StoredColorRGBAf color{m_Color};
    transfer.Transfer("m_Color", color);
    transfer.Transfer("m_Intensity", m_Intensity);
    transfer.Transfer("m_Range", m_Range);
    transfer.Transfer("m_SpotAngle", m_SpotAngle);
    transfer.Transfer("m_CookieSize", m_CookieSize);
    transfer.Transfer("m_Shadows", m_Shadows);
    transfer.Transfer("m_Cookie", m_Cookie);
    transfer.Transfer("m_DrawHalo", m_DrawHalo);
    transfer.Transfer("m_ActuallyLightmapped", m_ActuallyLightmapped);
    transfer.Align();
    transfer.Transfer("m_Flare", m_Flare);
    transfer.Transfer("m_RenderMode", m_RenderMode);
    StoredLightBitField cullingMask{m_CullingMask};
    transfer.Transfer("m_CullingMask", cullingMask);
    transfer.Transfer("m_Lightmapping", m_Lightmapping);
}

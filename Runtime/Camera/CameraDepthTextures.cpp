// The camera's depth textures: a depth and a depth-and-normals pass drawn
// into temporary render textures before the camera renders, when its depth
// texture mode asks for them, and returned to the pool afterwards.
//
// Sections: the shaders' hooks; the passes; clean-up.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Utilities/ServiceSlot.h"
#include "External/prismoda/Library/PropertySheet.h"

// ---- The shaders' hooks ----------------------------------------------------------------------
namespace
{
ServiceSlot<DepthTextureShaders, NullDepthTextureShaders> gDepthShaders;
// Set by InitializeDepthTextureKeywords, which must run before the first RenderDepthTextures: the
// index is handed on without a check for -1.
int gSoftParticlesKeyword = -1;

// The device shader level of OpenGL ES 2.0, the least that draws depth passes.
const int kDepthShaderLevel = 20;
// A 24-bit depth buffer.
const int kDepthBuffer24 = 2;

bool IsOpenGLESRenderer(int renderer)
{
    return renderer == kGfxRendererOpenGLES || renderer == kGfxRendererOpenGLES20 ||
           renderer == kGfxRendererOpenGLES20Desktop;
}
} // namespace

void SetDepthTextureShaders(DepthTextureShaders* shaders) { gDepthShaders.Set(shaders); }
DepthTextureShaders& GetDepthTextureShaders() { return gDepthShaders.Get(); }
bool IsDepthTextureShadersInstalled() { return gDepthShaders.IsInstalled(); }

void InitializeDepthTextureKeywords()
{
    gSoftParticlesKeyword = GetShaderKeyword("SOFTPARTICLES_ON");
}

// ---- The passes --------------------------------------------------------------------------------
void Camera::RenderDepthTextures()
{
    const int softParticles = gSoftParticlesKeyword;
    // Switched off before any early return, so a camera that draws no depth texture does not
    // inherit the keyword from the one rendered before it.
    GetEnabledShaderKeywords().Disable(softParticles);
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (m_DepthTextureMode == 0 || !RenderTexture::IsEnabled() || caps.shaderCaps < kDepthShaderLevel ||
        !caps.supportsRenderTextureFormat[kRTFormatDepth])
        return;
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Needs both the quality setting and the depth bit. With mode 2, 2 & 1 is 0 and the keyword
    // stays off; mode 3 passes here and runs both passes below.
    if (quality != nullptr && quality->GetCurrent().softParticles && (m_DepthTextureMode & kDepthTextureModeDepth) != 0)
        GetEnabledShaderKeywords().Enable(softParticles);
    if (!IsValidToRender())
        return;
    GfxDevice& device = GetGfxDevice();
    if ((m_DepthTextureMode & kDepthTextureModeDepth) != 0)
        RenderDepthTexture(m_DepthTexture, kRTFormatDepth, "Hidden/Camera-DepthTexture", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f),
                           "_CameraDepthTexture");
    if ((m_DepthTextureMode & kDepthTextureModeDepthNormals) != 0)
        RenderDepthTexture(m_DepthNormalsTexture, device.GetDefaultRTFormat(), "Hidden/Camera-DepthNormalTexture",
                           ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), "_CameraDepthNormalsTexture");
    // The passes leave their own texture active, so on these renderers the camera's current target
    // is made active again.
    if (IsOpenGLESRenderer(device.GetRenderer()))
        RenderTexture::SetActive(GetCurrentTargetTexture());
}

// Fills one slot, a reference to the camera's own member, so that CleanupDepthTextures can later
// return the texture to the pool.
void Camera::RenderDepthTexture(RenderTexture*& slot, int format, const char* shaderName, const ColorRGBAf& clearColor,
                                const char* textureName)
{
    // Without the shader the texture is skipped.
    DepthTextureShaders& shaders = gDepthShaders.Get();
    Shader* shader = shaders.FindShader(shaderName);
    if (shader == nullptr)
        return;
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return;
    // A texture left from an earlier render goes back first. The slot is then nulled, so if no new
    // buffer comes, the clean-up cannot release the old one a second time.
    pool->ReleaseTempBuffer(slot);
    slot = nullptr;
    // The size of GetPixelRect, so the texture covers the camera's viewport rather than the whole
    // target.
    const RectInt size = RectfToRectInt(GetScreenViewportRect(true));
    RenderTexture* texture = pool->GetTempBuffer(size.width, size.height, kDepthBuffer24, format);
    if (texture == nullptr)
        return;
    slot = texture;
    // Must precede the clear, which acts on the active target.
    RenderTexture::SetActive(texture);
    GfxDevice& device = GetGfxDevice();
    const float rgba[4] = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    device.Clear(kGfxClearAll, rgba, 1.0f, 0);
    // Zero carries neither kRenderFlagSetRenderTarget nor kRenderFlagPrepareImageFilters, so the
    // setup is not asked to replace the texture just made active.
    SetupRender(0);
    // Set only around the replacement draw; a return added between the two calls would leave
    // nesting on.
    SetRenderNesting(true);
    shaders.RenderReplacement(*this, *shader, "RenderType", m_VisibleNodes);
    SetRenderNesting(false);
    device.SetNormalizationBackface(0, false);
    // Published by name once drawn, for shaders to sample. Without a global sheet the texture
    // still stays in its slot until the clean-up.
    if (Prismoda::PropertySheet* globals = Prismoda::GetGlobalPropertySheet())
        globals->SetTexture(FastPropertyName(textureName), texture);
}

// ---- Clean-up --------------------------------------------------------------------------------------
void Camera::CleanupDepthTextures()
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool != nullptr)
    {
        pool->ReleaseTempBuffer(m_DepthTexture);
        pool->ReleaseTempBuffer(m_DepthNormalsTexture);
    }
    // Cleared even without a pool, so GetDepthTexture returns null between renders and the next
    // pass does not release a texture already handed back.
    m_DepthTexture = nullptr;
    m_DepthNormalsTexture = nullptr;
}

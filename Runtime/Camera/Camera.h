#pragma once
// Camera: the component that looks into the scene from its game object's
// transform. It keeps the serialized view settings, derives and caches the
// view, projection and world-to-clip matrices, answers the coordinate
// questions (pixel rectangle, aspect, world/screen/viewport points, rays)
// and owns the per-camera culling output.
//
// Sections: stored helpers; the class; transfer.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/StoredValueTypes.h"

// ---- Stored helpers ---------------------------------------------------------------------
// "BitField": one UInt32 of layer bits.
struct StoredBitField
{
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("m_Bits", bits);
    }
};

enum CameraClearFlags
{
    kCameraClearSkybox = 1,
    kCameraClearSolidColor = 2,
    kCameraClearDepth = 3,
    kCameraClearNothing = 4,
};

enum RenderingPath
{
    kRenderPathUsePlayerSettings = -1,
    kRenderPathVertex = 0,
    kRenderPathForward = 1,
    kRenderPathPrePass = 2,
};

class Camera;
class ChannelAssigns;
class RenderLoop;
struct ImageFilter;

// The skybox material as the skybox drawing uses it: the pass count of the
// sub-shader chosen for the device, and setting one pass (which gives the
// channels it reads).
class SkyboxMaterial
{
public:
    virtual ~SkyboxMaterial() = default;
    virtual int GetPassCount() = 0;
    virtual const ChannelAssigns& SetPass(int pass) = 0;
};
// Where the cameras get the render settings' skybox material, resolved.
// Until one is installed the NullSkyboxMaterialSource answers: no camera has
// a skybox.
class SkyboxMaterialSource
{
public:
    virtual ~SkyboxMaterialSource() = default;
    // Null when the scene has no skybox material.
    virtual SkyboxMaterial* GetSkyboxMaterial() = 0;
};

class NullSkyboxMaterialSource : public SkyboxMaterialSource
{
public:
    SkyboxMaterial* GetSkyboxMaterial() override { return nullptr; }
};

// The caller keeps ownership; null puts the NullSkyboxMaterialSource back.
void SetSkyboxMaterialSource(SkyboxMaterialSource* source);
SkyboxMaterialSource& GetSkyboxMaterialSource();
bool IsSkyboxMaterialSourceInstalled();
// The same installer for a source that is a single function; null uninstalls.
using SkyboxMaterialFunction = SkyboxMaterial* (*)();
void SetSkyboxMaterialFunction(SkyboxMaterialFunction function);

// What the depth-texture passes need of the shaders: a supported shader by
// name (null when there is none, and the pass is skipped), and drawing the
// visible nodes with it in place of their own shaders, by the tag. The
// shader area installs it (DepthTextureShaderHooks.h); until then the
// NullDepthTextureShaders finds none, so no depth texture is drawn.
class Shader;
class DepthTextureShaders
{
public:
    virtual ~DepthTextureShaders() = default;
    virtual Shader* FindShader(const char* name) = 0;
    virtual void RenderReplacement(Camera& camera, Shader& shader, const char* tag, VisibleNodes& nodes) = 0;
};

class NullDepthTextureShaders : public DepthTextureShaders
{
public:
    Shader* FindShader(const char*) override { return nullptr; }
    void RenderReplacement(Camera&, Shader&, const char*, VisibleNodes&) override {}
};

// The caller keeps ownership; null puts the NullDepthTextureShaders back.
void SetDepthTextureShaders(DepthTextureShaders* shaders);
DepthTextureShaders& GetDepthTextureShaders();
bool IsDepthTextureShadersInstalled();
// Looks "SOFTPARTICLES_ON" up once, at class initialisation, so no frame
// builds the keyword map.
void InitializeDepthTextureKeywords();

// Depth texture mode bits.
enum DepthTextureMode : uint32_t
{
    kDepthTextureModeDepth = 1,
    kDepthTextureModeDepthNormals = 2,
};

// ---- The class ------------------------------------------------------------------------------
class Camera : public Behaviour
{
    DECLARE_OBJECT_CLASS(Camera, kCameraClassID, Behaviour)
public:
    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    // Rendering path in -1..2; a perspective near plane of at least 0.01 and
    // a far plane at least 0.01 beyond it.
    void CheckConsistency() override;
    void FinishLoad(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Matrices.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsImplicitProjection() const { return m_ImplicitProjectionMatrix; }
    Matrix4x4f CalculateProjectionMatrix(float nearPlane, float farPlane) const;
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    // "OnTransformChanged".
    void TransformChanged(int changeMask);

    // Settings.
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float degrees);
    float GetNear() const { return m_NearClip; }
    void SetNear(float value);
    float GetFar() const { return m_FarClip; }
    void SetFar(float value);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value);
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    int GetRenderingPathSetting() const { return m_RenderingPath; }
    void SetRenderingPathSetting(int path) { m_RenderingPath = path; }
    // The path that renders: the player settings' for -1, deferred as
    // forward, and forward only on devices that can draw it.
    int GetRenderingPath() const;
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool value) { m_HDR = value; }
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect();
    void WindowSizeHasChanged();
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    RenderTexture* GetTargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);
    float* GetLayerCullDistances() { return m_LayerCullDistances; }
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool value) { m_LayerCullSpherical = value; }

    // Rectangles.
    Rectf GetScreenViewportRect(bool zeroOrigin) const;
    Rectf GetPixelRect() const { return GetScreenViewportRect(true); }
    Rectf GetRenderRectangle() const;
    // The texture being drawn into (null: the back buffer); kept by instance
    // ID, so a texture destroyed since the last render is not reached.
    RenderTexture* GetCurrentTargetTexture() const;
    // The after-opaque image filters hand the transparent objects their texture.
    void SetCurrentTargetTexture(RenderTexture* texture);

    // Conversions; screen points are pixels from the lower left.
    Vector3f GetPosition() const;
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* success = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point, bool* success = nullptr) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    Ray ScreenPointToRay(float x, float y) const;
    Ray ViewportPointToRay(float x, float y) const;
    float GetFarPlaneWorldSize() const;

    // Culling and rendering.
    bool IsValidToRender() const;
    VisibleNodes& GetVisibleNodes() { return m_VisibleNodes; }
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    Culler& GetCuller();
    // Made with the camera, kept for its life.
    RenderLoop& GetRenderLoop();
    // The script components with "OnRenderImage" join and leave the render
    // loop's image filters.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    // 0 by projection (orthographic: view depth), 1 distance, 2 view depth.
    int GetTransparencySortMode() const { return m_SortMode; }
    void CalculateCullingParameters(CullingParameters& parameters) const;
    // The six planes of worldToClip, the near and far planes rebuilt from the
    // camera frame (far at farDistance) unless the view is custom and force
    // is clear; baseDistance is the far plane's term for distance 0.
    void CalculateFrustumPlanes(Plane planes[kPlaneFrustumCount], const Matrix4x4f& worldToClip, float farDistance,
                                float& baseDistance, bool force) const;
    void Cull();
    void CustomCull(Camera& parameterCamera, bool force);
    enum RenderFlag
    {
        kRenderFlagSetRenderTarget = 2,
        kRenderFlagPrepareImageFilters = 4,
    };
    void Render(int renderFlags);
    void SetupRender(int renderFlags);
    // False when a script destroyed the camera in "OnPreRender" or
    // "OnPostRender": the caller must not touch it again.
    bool DoRender();
    // The game object's GUI layer, when it has an enabled one, draws its elements.
    void RenderFlares();
    void RenderGUILayer();
    void Clear(uint32_t clearFlags, const Rectf& rect, const ColorRGBAf& color, bool skybox);
    // Mask of the device clear for the clear flags (0 for none).
    static uint32_t ClearMaskFor(uint32_t clearFlags, bool skybox);
    void SetCameraShaderProps();
    const Vector3f& GetVelocity() const { return m_Velocity; }

    // HDR and image filters: "m_HDR" with the device's HDR format and no
    // anti-aliasing; an intermediate texture for the transparent objects
    // only without multisampled anti-aliasing and with an after-opaque filter.
    bool CalculateUsingHDR() const;
    bool GetUsingHDR() const { return m_UsingHDR; }
    bool CanUseImageFilters() const;
    bool RendersToBackBuffer() const;

    // Skybox: drawn after the opaque queue when the clear flags ask for it.
    SkyboxMaterial* GetSkyboxMaterial() const;
    void RenderSkybox();

    // Depth textures of the current render (none unless a mode is set).
    uint32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(uint32_t mode) { m_DepthTextureMode = mode; }
    void RenderDepthTextures();
    void CleanupDepthTextures();
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }

private:
    void MarkMatricesDirty();
    // The two warnings of a loaded HDR camera that will render without HDR buffers.
    void WarnAboutHDR() const;
    // Whether camera is still the live object of the instance ID; reads
    // nothing of the camera, which may be gone.
    static bool IsAliveObject(int32_t instanceID, const Camera* camera);
    void RenderDepthTexture(RenderTexture*& slot, int format, const char* shaderName, const ColorRGBAf& clearColor,
                            const char* textureName);

    VisibleNodes m_VisibleNodes;
    uint32_t m_ClearFlags;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    IntermediateRenderers m_IntermediateRenderers;
    uint32_t m_CullingMask;
    float m_Depth;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_OrthographicSize;
    float m_FieldOfView;
    float m_NearClip;
    float m_FarClip;
    int32_t m_RenderingPath;
    float m_LayerCullDistances[32];
    bool m_LayerCullSpherical;
    float m_Aspect;
    int32_t m_SortMode;
    Culler* m_Culler;
    RenderLoop* m_RenderLoop;
    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable bool m_DirtyWorldToCameraMatrix;
    mutable bool m_DirtyProjectionMatrix;
    mutable bool m_DirtyWorldToClipMatrix;
    bool m_ImplicitWorldToCameraMatrix;
    bool m_ImplicitProjectionMatrix;
    bool m_ImplicitAspect;
    bool m_Orthographic;
    bool m_OcclusionCulling;
    PPtr<RenderTexture> m_TargetTexture;
    bool m_HDR;
    bool m_UsingHDR;
    int32_t m_CurrentTargetTextureID;
    int m_TargetCubeFace;
    uint32_t m_DepthTextureMode;
    RenderTexture* m_DepthTexture;
    RenderTexture* m_DepthNormalsTexture;
};

DECLARE_CLASS_ENTRY(Camera)

// ---- Transfer -------------------------------------------------------------------------------
template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer("m_ClearFlags", m_ClearFlags, 2048);
    StoredColorRGBAf background{m_BackGroundColor};
    transfer.Transfer("m_BackGroundColor", background, 2048);
    transfer.Transfer("m_NormalizedViewPortRect", m_NormalizedViewPortRect);
    transfer.Transfer("near clip plane", m_NearClip);
    transfer.Transfer("far clip plane", m_FarClip);
    transfer.Transfer("field of view", m_FieldOfView, 2048);
    transfer.Transfer("orthographic", m_Orthographic);
    transfer.Align();
    transfer.Transfer("orthographic size", m_OrthographicSize);
    transfer.Transfer("m_Depth", m_Depth);
    StoredBitField cullingMask{m_CullingMask};
    transfer.Transfer("m_CullingMask", cullingMask);
    transfer.Transfer("m_RenderingPath", m_RenderingPath);
    transfer.Transfer("m_TargetTexture", m_TargetTexture);
    transfer.Transfer("m_HDR", m_HDR);
}

// ---- Values the camera writes --------------------------------------------------------------
// The background colour as cleared: in linear space its r, g, b converted.
ColorRGBAf ClearColorInColorSpace(const ColorRGBAf& color, bool linear);
// "_Time" for time t; "ovana_DeltaTime" with both deltas held to [0.005, 0.2].
Vector4f TimeShaderValue(float t);
Vector4f DeltaTimeShaderValue(float delta, float smoothDelta);
// Looks the built-in names up once, at class initialisation, so no frame
// builds the name tables.
void InitializeCameraShaderProps();
// Once the global sheet exists: the camera's global values get their
// entries, so a frame's first render only overwrites them.
void InitializeCameraGlobalShaderProps();
// The six planes of the device's projection x view into
// "ovana_CameraWorldClipPlanes0".."5".
void SetCameraWorldClipPlanes();

// ---- Skybox drawing --------------------------------------------------------------------------
// The skybox projection: near' = near x 0.01 with the far plane kept, then
// the depth row moved to the far end (m10 = -0.999999, m11 = -1, m14 =
// near' x -1.999999); for an orthographic camera the identity with the same
// three elements.
Matrix4x4f SkyboxProjectionMatrix(const Camera& camera);
// Six passes: one quad a face through the dynamic buffer, pass i before face
// i; any other count: the 24 vertices as immediate quads per pass, each with
// its position as every unit's texture coordinate.
void RenderSkyboxMesh(SkyboxMaterial& material, const Camera& camera);

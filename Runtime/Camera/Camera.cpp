// Sections: class; life cycle; matrices; settings; rectangles; conversions;
// culling; rendering.
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/StoredValueTypes.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Class ------------------------------------------------------------------------------------
namespace
{
// Class-wide setup, passed as the Initialize callback of the class registration below.
void InitializeCameraClass()
{
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
    InitializeCameraShaderProps();
    InitializeDepthTextureKeywords();
    InitializeRenderLoopKeywords();
    // Moving the transform reaches the camera only through this message; without it the cached
    // view matrix would go stale.
    RegisterMessageCallback(Camera::kClassID, kOnTransformChanged,
                            &MessageMethod<Camera, int, &Camera::TransformChanged>, kIntMessageParameter);
}

// The device shader level of OpenGL ES 2.0, which also draws the forward path.
const int kForwardShaderLevel = 20;
const float kMinimumNear = 0.01f;
const float kMinimumPlaneGap = 0.01f;
// The smallest w the point conversions will divide by.
const float kTinyW = 1e-7f;
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(Camera, kConcreteClass, &InitializeCameraClass, &InitializeCameraGlobalShaderProps,
                            nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Camera)

// ---- Life cycle -------------------------------------------------------------------------------
Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_VisibleNodes(kMemDynamicArray), m_ClearFlags(0), m_CullingMask(0xffffffffu),
      m_Depth(0.0f), m_OrthographicSize(0.0f), m_FieldOfView(0.0f), m_NearClip(0.0f), m_FarClip(0.0f),
      m_RenderingPath(kRenderPathUsePlayerSettings), m_LayerCullDistances{}, m_LayerCullSpherical(false),
      m_Aspect(1.0f), m_SortMode(0), m_Culler(nullptr), m_RenderLoop(CreateRenderLoop(*this)), m_DirtyWorldToCameraMatrix(true),
      m_DirtyProjectionMatrix(true), m_DirtyWorldToClipMatrix(true), m_ImplicitWorldToCameraMatrix(true),
      m_ImplicitProjectionMatrix(true), m_ImplicitAspect(true), m_Orthographic(false), m_OcclusionCulling(true),
      m_HDR(false), m_UsingHDR(false), m_CurrentTargetTextureID(0), m_TargetCubeFace(-1),
      m_DepthTextureMode(0), m_DepthTexture(nullptr), m_DepthNormalsTexture(nullptr)
{
    // The settings are still zero here; Reset or loaded data supplies usable ones. The dirty flags
    // start raised, so the identity matrices below are replaced on first use.
    m_VisibleNodes.reserve(200);
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
}

Camera::~Camera()
{
    CleanupDepthTextures();
    // The manager must drop its pointer before the camera is gone. It may already have been
    // destroyed itself, hence the test.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
    m_IntermediateRenderers.Clear();
    delete m_Culler;
    DeleteRenderLoop(m_RenderLoop);
}

void Camera::Reset()
{
    Super::Reset();
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_SortMode = 0;
    // Half the height of the view, so 100 shows 200 world units from bottom to top.
    m_OrthographicSize = 100.0f;
    m_FieldOfView = 60.0f;
    m_ClearFlags = kCameraClearSkybox;
    MarkMatricesDirty();
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    // Forces a value outside the known paths to the nearest end of the range.
    m_RenderingPath = std::min(std::max(m_RenderingPath, static_cast<int32_t>(kRenderPathUsePlayerSettings)),
                               static_cast<int32_t>(kRenderPathPrePass));
    // A perspective projection degenerates as the near plane reaches 0. An orthographic one does
    // not, so its near plane may be zero or negative.
    if (!m_Orthographic && m_NearClip < kMinimumNear)
        m_NearClip = kMinimumNear;
    // Runs after the near plane is corrected, because it builds on it: a perspective camera with
    // near 0 and far 0 ends with 0.01 and 0.02.
    if (m_FarClip < m_NearClip + kMinimumPlaneGap)
        m_FarClip = m_NearClip + kMinimumPlaneGap;
}

void Camera::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    RenderManager* manager = GetRenderManagerPtr();
    // Removing and adding again makes the manager take the camera in with its loaded settings. A
    // camera that was not registered is left out.
    if ((mode & 1) == 0 && IsAddedToManager() && manager != nullptr)
    {
        manager->RemoveCamera(this);
        manager->AddCamera(this);
    }
    // Loading writes the fields without going through the setters, so no dirty flag has been
    // raised for them.
    MarkMatricesDirty();
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        WarnAboutHDR();
}

// Only logs; the HDR setting itself stays as it is. The two checks are independent, so one call
// can give both warnings.
void Camera::WarnAboutHDR() const
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality != nullptr && quality->GetCurrent().antiAliasing >= 1 && GetRenderingPath() == kRenderPathForward)
        WarningStringObject("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                            "will render without HDR buffers. Disable Antialiasing in the Quality settings if you want "
                            "to use HDR.",
                            GetInstanceID());
    // Without a device there are no capabilities to check.
    if (!IsGfxDevice())
        return;
    const int format = GetGfxDevice().GetDefaultHDRRTFormat();
    // The range test comes first because the format is then used as an index into the capability
    // table.
    if (format < 0 || format >= kRTFormatCount || !GetDeviceCapabilities().supportsRenderTextureFormat[format])
        WarningStringObject("HDR RenderTexture format is not supported on this platform. This camera will render "
                            "without HDR buffers.",
                            GetInstanceID());
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    // A camera that was moved while out of the manager starts from where it is now, with no
    // velocity carried over.
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_LastPosition = GetPosition();
    // Made here rather than in the first frame, which then allocates nothing.
    GetCuller();
}

void Camera::RemoveFromManager()
{
    GetCuller().Flush();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

// ---- Matrices --------------------------------------------------------------------------------
void Camera::MarkMatricesDirty()
{
    // The clip matrix is the product of the other two, and its getter tests only its own flag.
    // Whoever dirties the view or the projection must therefore dirty it as well.
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

// The projection does not depend on the transform, so its cache is kept.
void Camera::TransformChanged(int)
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    // The matrix is rebuilt only while it is derived from the transform; otherwise the stored one
    // is returned whatever the dirty flag says.
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix)
    {
        // Objects face along +z but camera space looks along -z, so z is mirrored: a point 5 units
        // ahead of the transform gets camera z -5.
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f worldToLocal;
        worldToLocal.SetIdentity();
        // Without a game object or transform this stays the identity. The scale is left out so
        // that a scaled object does not distort its camera's view.
        if (Transform* transform = GetGameObjectPtr() != nullptr ? GetTransform(GetGameObject()) : nullptr)
            worldToLocal = transform->GetWorldToLocalMatrixNoScale();
        MultiplyMatrices4x4(&flip, &worldToLocal, &m_WorldToCameraMatrix);
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

// Takes the planes as arguments, so the same lens can be computed for another depth range. In the
// orthographic case the aspect widens x only: size 100 and aspect 1.5 give -150 to 150 across and
// -100 to 100 up.
Matrix4x4f Camera::CalculateProjectionMatrix(float nearPlane, float farPlane) const
{
    Matrix4x4f result;
    if (m_Orthographic)
        result.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                        m_OrthographicSize, nearPlane, farPlane);
    else
        result.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
    return result;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix)
    {
        m_ProjectionMatrix = CalculateProjectionMatrix(m_NearClip, m_FarClip);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClipMatrix)
    {
        // Fetching both factors through their getters refreshes any stale cache first. The view is
        // applied to a point before the projection.
        MultiplyMatrices4x4(&GetProjectionMatrix(), &GetWorldToCameraMatrix(), &m_WorldToClipMatrix);
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    // Inverted anew on each call; keep the result when several conversions need it.
    Matrix4x4f result;
    InvertMatrix4x4_Full(GetWorldToCameraMatrix().GetPtr(), result.GetPtr());
    return result;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // From here on the field of view, planes and aspect no longer shape the projection, until
    // ResetProjectionMatrix. The clip matrix still has to be rebuilt from the new one.
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = true;
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

namespace
{
// Looks at the upper left 3x3 part only, so the -1 that a perspective matrix holds in its bottom
// row does not count.
bool HasOffDiagonal3x3(const Matrix4x4f& m)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            if (row != column && m.Get(row, column) != 0.0f)
                return true;
    return false;
}

float Length3(float a, float b, float c) { return std::sqrt(a * a + b * b + c * c); }
} // namespace

float Camera::GetProjectionNear() const
{
    // The stored setting is exact for a derived projection, and also serves for a skewed or
    // off-centre custom one.
    if (m_ImplicitProjectionMatrix || HasOffDiagonal3x3(m_ProjectionMatrix))
        return m_NearClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    // The near plane is the sum of the matrix's last two rows, and dividing by the length of its
    // normal gives a distance. For a perspective of near 1 and far 3, m[10] is -2, m[11] is -1,
    // m[14] is -3 and m[15] is 0, so the result is 3 / 3 = 1.
    return -(m[15] + m[14]) / Length3(m[3] + m[2], m[7] + m[6], m[11] + m[10]);
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjectionMatrix || HasOffDiagonal3x3(m_ProjectionMatrix))
        return m_FarClip;
    const Matrix4x4f& m = m_ProjectionMatrix;
    // The far plane is the difference of the same rows. With the numbers of the near example this
    // is 3 / 1 = 3.
    return (m[15] - m[14]) / Length3(m[3] - m[2], m[7] - m[6], m[11] - m[10]);
}

// ---- Settings --------------------------------------------------------------------------------
#define OVANA_CAMERA_PROJECTION_SETTER(Name, field, Type) \
    void Camera::Name(Type value)                        \
    {                                                    \
        field = value;                                   \
        m_DirtyProjectionMatrix = true;                  \
        m_DirtyWorldToClipMatrix = true;                 \
    }
// These setters store the value unclamped; the limits are applied in CheckConsistency. While a
// custom projection is set they have no visible effect until ResetProjectionMatrix.
OVANA_CAMERA_PROJECTION_SETTER(SetFov, m_FieldOfView, float)
OVANA_CAMERA_PROJECTION_SETTER(SetNear, m_NearClip, float)
OVANA_CAMERA_PROJECTION_SETTER(SetFar, m_FarClip, float)
OVANA_CAMERA_PROJECTION_SETTER(SetOrthographicSize, m_OrthographicSize, float)
OVANA_CAMERA_PROJECTION_SETTER(SetOrthographic, m_Orthographic, bool)
#undef OVANA_CAMERA_PROJECTION_SETTER

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    // Pins the aspect: window and viewport changes leave it alone until ResetAspect.
    m_ImplicitAspect = false;
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetAspect()
{
    const Rectf rect = GetScreenViewportRect(true);
    // Follows the visible part of the target: half the width of a 1920 by 1080 window gives 960 /
    // 1080, about 0.89. A rectangle of no height falls back to 1 rather than dividing by zero.
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    m_DirtyProjectionMatrix = true;
    m_DirtyWorldToClipMatrix = true;
    m_ImplicitAspect = true;
}

void Camera::WindowSizeHasChanged()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    // The derived aspect depends on this rectangle; an explicitly set one is kept.
    if (m_ImplicitAspect)
        ResetAspect();
}

RenderTexture* Camera::GetTargetTexture() const
{
    return m_TargetTexture.Resolve();
}

RenderTexture* Camera::GetCurrentTargetTexture() const
{
    // Held as an instance ID and looked up on each call, so no pointer is kept between calls. The
    // cast turns an object of another type into null.
    return m_CurrentTargetTextureID != 0 ? dynamic_cast<RenderTexture*>(Object::IDToPointer(m_CurrentTargetTextureID))
                                         : nullptr;
}

void Camera::SetCurrentTargetTexture(RenderTexture* texture)
{
    m_CurrentTargetTextureID = texture != nullptr ? texture->GetInstanceID() : 0;
}

bool Camera::IsAliveObject(int32_t instanceID, const Camera* camera)
{
    // Compares addresses without dereferencing camera, so the pointer may already be dangling. The
    // caller must have saved the ID while the camera was alive.
    return Object::IDToPointer(instanceID) == camera;
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    m_TargetTexture = PPtr<RenderTexture>(texture);
}

int Camera::GetRenderingPath() const
{
    // The steps feed each other, so their order matters. With player settings that ask for
    // kRenderPathPrePass on a device below the forward shader level, the path becomes forward and
    // then vertex.
    int path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
    {
        const PlayerSettings* settings = static_cast<PlayerSettings*>(GetManagerFromSlot(kPlayerSettings));
        path = settings != nullptr ? settings->m_RenderingPath : kRenderPathForward;
    }
    if (path == kRenderPathPrePass)
        path = kRenderPathForward;
    // The forward path needs the shader level of OpenGL ES 2.0, which is also
    // the device that reports drawing it.
    if (path == kRenderPathForward && GetDeviceCapabilities().shaderCaps < kForwardShaderLevel)
        path = kRenderPathVertex;
    return path;
}

// ---- Rectangles ------------------------------------------------------------------------------
Rectf Camera::GetScreenViewportRect(bool zeroOrigin) const
{
    Rectf target;
    const RenderTexture* texture = GetTargetTexture();
    if (texture != nullptr)
    {
        target = Rectf(0.0f, 0.0f, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
    }
    else
    {
        const RenderManager* manager = GetRenderManagerPtr();
        // Without a manager a 128 by 128 area is assumed, which keeps the aspect defined.
        const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0.0f, 0.0f, 128.0f, 128.0f);
        target = Rectf(zeroOrigin ? 0.0f : window.x, zeroOrigin ? 0.0f : window.y, window.width, window.height);
    }
    const Rectf& vp = m_NormalizedViewPortRect;
    // The normalized rectangle may reach beyond the target and is then cut to it: on 800 by 600,
    // (0.5, 0, 1, 1) becomes x 400, width 800, and is clipped to width 400.
    Rectf result(target.x + vp.x * target.width, target.y + vp.y * target.height, vp.width * target.width,
                 vp.height * target.height);
    RectfIntersect(result, target);
    return result;
}

Rectf Camera::GetRenderRectangle() const
{
    const RenderTexture* current = GetCurrentTargetTexture();
    // While drawing into a texture other than the camera's own target, the viewport does not apply
    // and the whole texture is used.
    if (current != nullptr && current != GetTargetTexture())
        return Rectf(0.0f, 0.0f, static_cast<float>(current->GetWidth()), static_cast<float>(current->GetHeight()));
    return GetScreenViewportRect(false);
}

// ---- Conversions -------------------------------------------------------------------------------
Vector3f Camera::GetPosition() const
{
    if (GetGameObjectPtr() == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    Transform* transform = GetTransform(GetGameObject());
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

namespace
{
// For a camera-to-world matrix this is the camera's +z axis in world space, which points
// backwards, away from the view. The depths below therefore negate their dot product.
Vector3f ThirdColumn(const Matrix4x4f& m) { return Vector3f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2)); }

void SetFlag(bool* flag, bool value)
{
    if (flag != nullptr)
        *flag = value;
}
} // namespace

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* success) const
{
    // Rounded to whole pixels, as in ScreenToWorldPoint, so that the two conversions use the same
    // rectangle.
    const RectInt vp = RectfToRectInt(GetScreenViewportRect(true));
    const Matrix4x4f& m = GetWorldToClipMatrix();
    const float clipX = m.Get(0, 0) * point.x + m.Get(0, 1) * point.y + m.Get(0, 2) * point.z + m.Get(0, 3);
    const float clipY = m.Get(1, 0) * point.x + m.Get(1, 1) * point.y + m.Get(1, 2) * point.z + m.Get(1, 3);
    const float clipW = m.Get(3, 0) * point.x + m.Get(3, 1) * point.y + m.Get(3, 2) * point.z + m.Get(3, 3);
    // Written as a negated comparison so that a NaN w is refused too.
    if (!(std::fabs(clipW) > kTinyW))
    {
        SetFlag(success, false);
        return Vector3f(0.0f, 0.0f, 0.0f);
    }
    const Vector3f forward = ThirdColumn(GetCameraToWorldMatrix());
    SetFlag(success, true);
    // The x and y map -1 to 1 onto the viewport, so 0 lands at 400 when it is 800 wide. The z is
    // the distance along the view direction in world units. A point behind the camera still
    // reports success and shows only by its negative z.
    return Vector3f(vp.x + (clipX / clipW + 1.0f) * vp.width * 0.5f, vp.y + (clipY / clipW + 1.0f) * vp.height * 0.5f,
                    -Dot(forward, point - GetPosition()));
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const
{
    const Rectf rect = GetScreenViewportRect(true);
    return Vector3f((point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height, point.z);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(point));
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& point) const
{
    const Rectf rect = GetScreenViewportRect(true);
    return Vector3f(point.x * rect.width + rect.x, point.y * rect.height + rect.y, point.z);
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point, bool* success) const
{
    // Cleared first, so each early return below reports failure.
    SetFlag(success, false);
    const RectInt vp = RectfToRectInt(GetScreenViewportRect(true));
    Matrix4x4f clipToWorld;
    InvertMatrix4x4_Full(GetWorldToClipMatrix().GetPtr(), clipToWorld.GetPtr());
    // Maps pixels to -1 to 1: with a viewport 800 wide starting at 0, x 200 becomes -0.5.
    const float ndcX = 2.0f * (point.x - vp.x) / vp.width - 1.0f;
    const float ndcY = 2.0f * (point.y - vp.y) / vp.height - 1.0f;
    // This depth only selects some point on the pixel's line of sight; the final steps slide it to
    // the depth asked for in point.z.
    const float ndcZ = 0.95f;
    const Matrix4x4f& m = clipToWorld;
    const float qx = m.Get(0, 0) * ndcX + m.Get(0, 1) * ndcY + m.Get(0, 2) * ndcZ + m.Get(0, 3);
    const float qy = m.Get(1, 0) * ndcX + m.Get(1, 1) * ndcY + m.Get(1, 2) * ndcZ + m.Get(1, 3);
    const float qz = m.Get(2, 0) * ndcX + m.Get(2, 1) * ndcY + m.Get(2, 2) * ndcZ + m.Get(2, 3);
    const float qw = m.Get(3, 0) * ndcX + m.Get(3, 1) * ndcY + m.Get(3, 2) * ndcZ + m.Get(3, 3);
    if (!(std::fabs(qw) > kTinyW))
        return Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f p(qx / qw, qy / qw, qz / qw);
    const Vector3f position = GetPosition();
    const Vector3f dir = p - position;
    const Vector3f forward = ThirdColumn(GetCameraToWorldMatrix());
    // The depth of that point in front of the camera. Near 0 the perspective scaling below could
    // not divide by it.
    const float d = -Dot(forward, dir);
    if (!(std::fabs(d) >= 1e-6f))
        return Vector3f(0.0f, 0.0f, 0.0f);
    SetFlag(success, true);
    // A last row of 0, 0, 0, 1 means the inverse does no perspective divide, so lines of sight are
    // parallel. Testing the matrix instead of m_Orthographic covers custom projections as well.
    const bool orthographic = m.Get(3, 0) == 0.0f && m.Get(3, 1) == 0.0f && m.Get(3, 2) == 0.0f && m.Get(3, 3) == 1.0f;
    if (orthographic)
        return p + (d - point.z) * forward;
    // Lines of sight meet at the camera position, so the offset is scaled: depth 10 with 4
    // requested keeps 0.4 of it.
    return position + dir * (point.z / d);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(point));
}

Ray Camera::ScreenPointToRay(float x, float y) const
{
    bool nearOk = false;
    bool farOk = false;
    // The ray starts on the near plane, not at the camera, and takes its direction from a second
    // point one unit deeper. This gives parallel rays for an orthographic camera and spreading
    // ones for a perspective camera.
    const Vector3f p0 = ScreenToWorldPoint(Vector3f(x, y, m_NearClip), &nearOk);
    const Vector3f p1 = ScreenToWorldPoint(Vector3f(x, y, m_NearClip + 1.0f), &farOk);
    // If either conversion fails, a ray along world +z from the camera position is returned.
    if (!nearOk || !farOk)
        return Ray(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    const Vector3f delta = p1 - p0;
    const float length = Magnitude(delta);
    return Ray(p0, length > 0.0f ? delta / length : Vector3f(0.0f, 0.0f, 1.0f));
}

Ray Camera::ViewportPointToRay(float x, float y) const
{
    // The depth of 0 is not used; ScreenPointToRay picks its own depths.
    const Vector3f screen = ViewportToScreenPoint(Vector3f(x, y, 0.0f));
    return ScreenPointToRay(screen.x, screen.y);
}

float Camera::GetFarPlaneWorldSize() const
{
    const Rectf rect = GetScreenViewportRect(true);
    // Measures between the two corners of the lower edge at far-plane depth, which gives the width
    // there: 300 for an orthographic size of 100 and an aspect of 1.5 over a full viewport.
    const Vector3f left = ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip));
    return Magnitude(right - left);
}

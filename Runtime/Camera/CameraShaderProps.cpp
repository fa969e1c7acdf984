// The built-in shader values a camera writes before it draws: its position
// and frame, clip planes, time, projection, screen and depth-buffer values.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "External/prismoda/Library/PropertySheet.h"

namespace
{
// Positions in kCameraVectorNames, so both lists must keep the same order. The clip planes come
// last because they are addressed as kClipPlanes0 + i and set the final count: 10 + 6 = 16.
enum CameraVector
{
    kCameraPos,
    kProjectionParams,
    kScreenParams,
    kZBufferParams,
    kTime,
    kSinTime,
    kCosTime,
    kPiTime,
    kDeltaTime,
    kColorSpaceGrey,
    kClipPlanes0,
    kCameraVectorCount = kClipPlanes0 + kPlaneFrustumCount,
};

const char* const kCameraVectorNames[kCameraVectorCount] = {
    "_WorldSpaceCameraPos", "_ProjectionParams", "_ScreenParams", "_ZBufferParams",
    "_Time", "_SinTime", "_CosTime", "_PiTime", "ovana_DeltaTime", "ovana_ColorSpaceGrey",
    "ovana_CameraWorldClipPlanes0", "ovana_CameraWorldClipPlanes1", "ovana_CameraWorldClipPlanes2",
    "ovana_CameraWorldClipPlanes3", "ovana_CameraWorldClipPlanes4", "ovana_CameraWorldClipPlanes5",
};

// Indices into the device's vector table, looked up by name once.
struct CameraVectorIndices
{
    int index[kCameraVectorCount];
    CameraVectorIndices()
    {
        for (int i = 0; i < kCameraVectorCount; ++i)
        {
            // The entry stays -1 when the device's table does not know the name, and SetVector
            // then skips that value.
            index[i] = -1;
            IsBuiltinVectorParam(kCameraVectorNames[i], index[i]);
        }
    }
};

const CameraVectorIndices& Indices()
{
    // Built at the first call and kept. InitializeCameraShaderProps calls it early so that the
    // name lookups do not fall into the first render.
    static const CameraVectorIndices indices;
    return indices;
}

void SetVector(BuiltinShaderParamValues& values, CameraVector which, const Vector4f& value)
{
    const int index = Indices().index[which];
    if (index >= 0)
        values.SetVectorParam(static_cast<BuiltinShaderVectorParam>(index), value);
}

// 0.5 in linear colour space.
const float kLinearGrey = 0.21404114f;

// Keeps the delta between 0.005 and 0.2 seconds, so its reciprocal stays between 5 and 200.
float ClampDelta(float value) { return std::min(std::max(value, 0.005f), 0.2f); }

FastPropertyName& ReflectionName()
{
    // Created at first use but empty until InitializeCameraShaderProps gives it its text, which
    // must happen before the matrix is set under it.
    static FastPropertyName name;
    return name;
}
} // namespace

void InitializeCameraShaderProps()
{
    Indices();
    ReflectionName().Init("_Reflection");
}

void InitializeCameraGlobalShaderProps()
{
    // Gives the property a value before any camera has rendered.
    if (Prismoda::PropertySheet* globals = Prismoda::GetGlobalPropertySheet())
        globals->SetMatrix(ReflectionName(), Matrix4x4f());
}

namespace
{
// "_Reflection": the rotation of the camera's frame (translation zeroed),
// mirrored in y.
void SetReflectionMatrix(const Matrix4x4f& cameraToWorld)
{
    Prismoda::PropertySheet* globals = Prismoda::GetGlobalPropertySheet();
    if (globals == nullptr)
        return;
    Matrix4x4f rotation = cameraToWorld;
    // Elements 12 to 14 hold the translation, as matrices are stored by columns.
    rotation[12] = rotation[13] = rotation[14] = 0.0f;
    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    Matrix4x4f reflection;
    // With the mirror on the right, the product negates the rotation's y column and leaves x and z
    // alone.
    MultiplyMatrices4x4(&rotation, &mirror, &reflection);
    globals->SetMatrix(ReflectionName(), reflection);
}
} // namespace

// For t = 10 this gives (0.5, 10, 20, 30).
Vector4f TimeShaderValue(float t) { return Vector4f(t / 20.0f, t, 2.0f * t, 3.0f * t); }

Vector4f DeltaTimeShaderValue(float delta, float smoothDelta)
{
    // Clamping comes before the reciprocal, so a delta of 0 gives 0.005 and 200 instead of a
    // division by zero.
    const float dt = ClampDelta(delta);
    const float sdt = ClampDelta(smoothDelta);
    return Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt);
}

void SetCameraWorldClipPlanes()
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f viewProjection;
    // Works from the matrices on the device, not from a camera, so the caller must have set
    // projection and view first.
    MultiplyMatrices4x4(&device.GetDeviceProjectionMatrix(), &device.GetViewMatrix(), &viewProjection);
    Plane planes[kPlaneFrustumCount];
    ExtractProjectionPlanes(viewProjection, planes);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kPlaneFrustumCount; ++i)
        SetVector(values, static_cast<CameraVector>(kClipPlanes0 + i),
                  Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance));
}

void Camera::SetCameraShaderProps()
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const Vector3f position = GetPosition();
    SetVector(values, kCameraPos, Vector4f(position.x, position.y, position.z, 0.0f));
    Transform* transform = GetGameObjectPtr() != nullptr ? GetTransform(GetGameObject()) : nullptr;
    // Without a transform the two camera matrices and the reflection keep the values written
    // before.
    if (transform != nullptr)
    {
        // The matrices leave out the transform's scale, so a scaled camera object does not distort
        // them.
        values.SetMatrixParam(kShaderMatWorldToCamera, transform->GetWorldToLocalMatrixNoScale());
        const Matrix4x4f cameraToWorld = transform->GetLocalToWorldMatrixNoScale();
        values.SetMatrixParam(kShaderMatCameraToWorld, cameraToWorld);
        SetReflectionMatrix(cameraToWorld);
    }
    SetCameraWorldClipPlanes();

    const TimeManager* time = static_cast<TimeManager*>(GetManagerFromSlot(kTimeManager));
    const float t = time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
    const float kPi = 3.14159265f;
    SetVector(values, kTime, TimeShaderValue(t));
    SetVector(values, kSinTime, Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    SetVector(values, kCosTime, Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    // Each multiple is wrapped separately into the range from 0 up to pi: t = 4 gives about 0.858
    // and 2t = 8 about 1.717.
    SetVector(values, kPiTime, Vector4f(std::fmod(t, kPi), std::fmod(2.0f * t, kPi), std::fmod(3.0f * t, kPi),
                                        std::fmod(4.0f * t, kPi)));
    SetVector(values, kDeltaTime, DeltaTimeShaderValue(time != nullptr ? time->GetDeltaTime() : 0.0f,
                                                       time != nullptr ? time->GetSmoothDeltaTime() : 0.0f));

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    // Tells shaders whether the device draws with an inverted projection: -1 if so, else 1.
    const float sign = device.GetInvertProjectionMatrix() ? -1.0f : 1.0f;
    SetVector(values, kProjectionParams, Vector4f(sign, nearPlane, farPlane, 1.0f / farPlane));
    const Rectf pixels = GetScreenViewportRect(true);
    // Subtracting 1 from the last two values gives the size of one pixel: a 100x50 viewport yields
    // (100, 50, 1.01, 1.02).
    SetVector(values, kScreenParams,
              Vector4f(pixels.width, pixels.height, 1.0f + 1.0f / pixels.width, 1.0f + 1.0f / pixels.height));
    const float ratio = farPlane / nearPlane;
    // For a depth value d, 1 / (x * d + y) is the distance as a fraction of far. With near 0.5 and
    // far 100 the vector is (-199, 200, -1.99, 2): d = 0 gives 0.005, which is near / far, and d =
    // 1 gives 1. The last two values do the same in world units.
    SetVector(values, kZBufferParams, Vector4f(1.0f - ratio, ratio, (1.0f - ratio) / farPlane, ratio / farPlane));
    // The same middle grey in either colour space; the fourth component stays 0.5 in both.
    const float grey = GetActiveColorSpace() == kLinearColorSpace ? kLinearGrey : 0.5f;
    SetVector(values, kColorSpaceGrey, Vector4f(grey, grey, grey, 0.5f));
}

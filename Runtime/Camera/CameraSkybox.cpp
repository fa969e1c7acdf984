// The skybox: a cube around the camera, drawn after the opaque queue at the
// far end of the depth range with the render settings' skybox material.
//
// Sections: the material; the projection; the cube.
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/Utilities/ServiceSlot.h"

// ---- The material ------------------------------------------------------------------------------
namespace
{
ServiceSlot<SkyboxMaterialSource, NullSkyboxMaterialSource> gSkyboxSource;

class FunctionSkyboxMaterialSource : public SkyboxMaterialSource
{
public:
    // The call is unguarded, so this source may serve a request only while function is non-null.
    // SetSkyboxMaterialFunction keeps that rule by handing the slot a null pointer instead of this
    // object when it is given a null function.
    SkyboxMaterial* GetSkyboxMaterial() override { return function(); }
    SkyboxMaterialFunction function = nullptr;
};
FunctionSkyboxMaterialSource gFunctionSource;
} // namespace

void SetSkyboxMaterialSource(SkyboxMaterialSource* source) { gSkyboxSource.Set(source); }
SkyboxMaterialSource& GetSkyboxMaterialSource() { return gSkyboxSource.Get(); }
bool IsSkyboxMaterialSourceInstalled() { return gSkyboxSource.IsInstalled(); }

void SetSkyboxMaterialFunction(SkyboxMaterialFunction function)
{
    // Stored before the source is installed, so the slot never gains a source whose function is
    // still unset.
    gFunctionSource.function = function;
    SetSkyboxMaterialSource(function != nullptr ? &gFunctionSource : nullptr);
}

SkyboxMaterial* Camera::GetSkyboxMaterial() const
{
    return gSkyboxSource.Get().GetSkyboxMaterial();
}

void Camera::RenderSkybox()
{
    // Cameras with another clear mode draw no skybox, even when a material is available; a null
    // material likewise draws nothing.
    if (m_ClearFlags != kCameraClearSkybox)
        return;
    if (SkyboxMaterial* material = GetSkyboxMaterial())
        RenderSkyboxMesh(*material, *this);
}

// ---- The projection --------------------------------------------------------------------------------
namespace
{
float FromBits(uint32_t bits)
{
    // Copying the bytes keeps the exact bit pattern and avoids the undefined behaviour of reading
    // an integer through a float pointer.
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

const float kSkyboxNearFraction = 0.01f;
} // namespace

Matrix4x4f SkyboxProjectionMatrix(const Camera& camera)
{
    // Just short of -1, so the cube sits at the far end without being clipped.
    const float kDepthScale = FromBits(0xbf7fffefu);
    // With A = kDepthScale (about -0.999999), B = kDepthOffset (about -1.999999) and near plane n,
    // a point at distance d gets depth (-A * d + B * n) / d. That is about -1 at d = n and
    // approaches 0.999999 as d grows, so no distance reaches the far limit of 1.
    const float kDepthOffset = FromBits(0xbffffff8u);
    const float nearPlane = camera.GetNear() * kSkyboxNearFraction;
    Matrix4x4f projection;
    // An orthographic camera keeps the default matrix here, so its x and y scales do not come from
    // the camera. The depth terms below are written in both cases.
    if (!camera.GetOrthographic())
        projection = camera.CalculateProjectionMatrix(nearPlane, camera.GetFar());
    // These writes must follow CalculateProjectionMatrix, which would otherwise overwrite them.
    // They replace its depth mapping, so the far distance passed above no longer limits what is
    // visible.
    projection[10] = kDepthScale;
    projection[11] = -1.0f;
    projection[14] = nearPlane * kDepthOffset;
    return projection;
}

// ---- The cube -----------------------------------------------------------------------------------------
namespace
{
// DrawSixFaces copies this struct byte for byte into the vertex buffer, so its order and size
// (five floats, 20 bytes) must agree with kSkyboxChannels: position first, then one texture
// coordinate pair.
struct SkyboxVertex
{
    float x, y, z, u, v;
};

const int kSkyboxFaces = 6;
const int kFaceVertices = 4;
// The row index is also the pass index in DrawSixFaces, so reordering rows would put textures on
// the wrong faces. The four corners of a row follow the outline of the quad.
const SkyboxVertex kSkyboxFaceVertices[kSkyboxFaces][kFaceVertices] = {
    {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},         // +z
    {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},     // -z
    {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},         // +x
    {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},     // -x
    {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},         // +y
    {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},     // -y
};

const uint32_t kSkyboxChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);

// One textured quad a face, pass i before face i.
void DrawSixFaces(GfxDevice& device, SkyboxMaterial& material)
{
    DynamicVBO& buffer = device.GetDynamicVBO();
    for (int face = 0; face < kSkyboxFaces; ++face)
    {
        const ChannelAssigns& channels = material.SetPass(face);
        void* vertices = nullptr;
        // When no chunk is available this face is skipped and the remaining ones are still tried.
        if (!buffer.GetChunk(kSkyboxChannels, kFaceVertices, 0, DynamicVBO::kDrawQuads, &vertices, nullptr))
            continue;
        std::memcpy(vertices, kSkyboxFaceVertices[face], sizeof(kSkyboxFaceVertices[face]));
        // The chunk is released with the count actually written, four vertices and no indices,
        // before it is drawn.
        buffer.ReleaseChunk(kFaceVertices, 0);
        buffer.DrawChunk(channels);
    }
}

// The whole cube per pass, its direction as every unit's texture coordinate.
void DrawCubePerPass(GfxDevice& device, SkyboxMaterial& material, int passes)
{
    for (int pass = 0; pass < passes; ++pass)
    {
        material.SetPass(pass);
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& face : kSkyboxFaceVertices)
        {
            for (const SkyboxVertex& vertex : face)
            {
                // The corner position doubles as the lookup direction, since the cube is centred
                // on its own origin. It is set before the vertex that uses it.
                device.ImmediateTexCoordAll(vertex.x, vertex.y, vertex.z);
                device.ImmediateVertex(vertex.x, vertex.y, vertex.z);
            }
        }
        device.ImmediateEnd();
    }
}
} // namespace

void RenderSkyboxMesh(SkyboxMaterial& material, const Camera& camera)
{
    GfxDevice& device = GetGfxDevice();
    DeviceMatrices saved;
    // The projection and world matrices are replaced below, so they are saved first and put back
    // on the way out. The view matrix is used as the device already has it.
    SaveDeviceMatrices(saved);
    device.SetProjectionMatrix(SkyboxProjectionMatrix(camera));
    // The corners are at plus or minus 1, so a far distance of 1000 puts each face 10000 from the
    // camera. Only the special projection keeps such a cube from being clipped.
    const float size = camera.GetFar() * 10.0f;
    Matrix4x4f world;
    world.SetScale(Vector3f(size, size, size));
    const Vector3f position = camera.GetPosition();
    // Elements 12 to 14 are the translation. Centring the cube on the camera means moving never
    // brings a face closer, and leaving out the camera's rotation lets the view turn inside it.
    world[12] = position.x;
    world[13] = position.y;
    world[14] = position.z;
    device.SetWorldMatrix(world);
    const int passes = material.GetPassCount();
    // Exactly six passes means one texture per face; any other count draws the whole cube once per
    // pass, and zero passes draw nothing.
    if (passes == kSkyboxFaces)
        DrawSixFaces(device, material);
    else
        DrawCubePerPass(device, material, passes);
    RestoreDeviceMatrices(saved);
}

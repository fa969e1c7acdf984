// Sections: class; handles; drawing.
#include "Runtime/Camera/HaloManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"

// ---- Class ------------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS(HaloManager, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(HaloManager)

namespace
{
// Keeps a list of halos addressed by handle and draws them as camera-facing discs in a single
// triangle strip. FinishLoad registers the manager with the render manager, which then calls
// RenderRenderable, and the destructor takes it out again. Each draw moves the halo centres into
// camera space, skips those the camera should not show, writes 21 vertices for each remaining one
// and draws them with an identity view matrix. The list stays in ascending handle order, which is
// what makes new handles unique.
const int kHiddenDontSave = 13;
} // namespace

HaloManager::HaloManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

HaloManager::~HaloManager()
{
    // The render manager holds a pointer to this object, which must be gone before the object is.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(this);
}

HaloManager* GetHaloManagerPtr()
{
    return DynamicCast<HaloManager>(GetManagerFromSlot(kHaloManager));
}

// Made once for the process; made again only after it was destroyed.
Material* GetHaloMaterial()
{
    // Held by instance ID, so a destroyed material is noticed as null. While the shader cannot be
    // found the ID stays 0 and each call looks for it again.
    static int32_t instanceID = 0;
    if (Material* material = PPtr<Material>(instanceID).Resolve())
        return material;
    instanceID = 0;
    Object* shader = GetBuiltinResourceManager().GetResource(kShaderClassID, "Internal-Halo.shader");
    Material* material = shader != nullptr ? Material::CreateMaterial(*shader, kHiddenDontSave) : nullptr;
    if (material != nullptr)
        instanceID = material->GetInstanceID();
    return material;
}

void HaloManager::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        // A second load must not register the manager twice.
        manager->RemoveCameraRenderable(this);
        manager->AddCameraRenderable(this, kHaloQueue);
    }
    GetHaloMaterial();
}

// ---- Handles ------------------------------------------------------------------------------------
int HaloManager::AddHalo()
{
    Halo halo;
    halo.position = Vector3f(0.0f, 0.0f, 0.0f);
    halo.color = ConvertColorToRGBA32(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    halo.size = 1.0f;
    // The last halo has the highest handle, so one more is unique among the live ones. With
    // handles 1, 2 and 3, removing 2 makes the next 4, but removing 3 makes the next 3 again: a
    // caller must drop its handle once it has removed the halo. Numbering starts at 1, so 0 is
    // free to stand for no halo.
    halo.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    halo.layers = 1;
    m_Halos.push_back(halo);
    return halo.handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, const ColorRGBA8& color, float size,
                             uint32_t layers)
{
    for (Halo& halo : m_Halos)
    {
        if (halo.handle != handle)
            continue;
        halo.position = position;
        halo.color = color;
        halo.size = size;
        halo.layers = layers;
        // Handles are unique, so the search can stop at the first match.
        return;
    }
}

void HaloManager::RemoveHalo(int handle)
{
    // remove_if keeps the order of the remaining halos, which AddHalo needs to find the highest
    // handle at the back. An unknown handle erases nothing.
    m_Halos.erase(std::remove_if(m_Halos.begin(), m_Halos.end(), [handle](const Halo& h) { return h.handle == handle; }),
                  m_Halos.end());
}

// ---- Drawing -------------------------------------------------------------------------------------
namespace
{
// Multiplies by f + 1 and divides by 256, so f = 255 returns c unchanged and f = 0 turns even 255
// into 0.
uint8_t Scale(uint8_t c, int f) { return uint8_t((int(c) * (f + 1)) >> 8); }

// Full colour from 2 sizes away, fading to almost nothing at 1 size.
ColorRGBA8 FadedColor(const ColorRGBA8& color, float z, float size)
{
    if (!(z > -2.0f * size))
        return color;
    // Maps the distance to 0..255, with 0.5 added for rounding. For size 2 at z = -3 this is 382.5
    // - 255 + 0.5 = 128, and a channel of 255 becomes 255 * 129 / 256 = 128. At z = -2, one size
    // away, the factor is 0.
    const float value = (z * -255.0f) / size - 255.0f + 0.5f;
    const int f = value < 0.0f ? int(value - 1.0f) : int(value);
    ColorRGBA8 out;
    out.r = Scale(color.r, f);
    out.g = Scale(color.g, f);
    out.b = Scale(color.b, f);
    out.a = Scale(color.a, f);
    return out;
}
} // namespace

int WriteHaloVertices(const std::vector<Halo>& halos, const Matrix4x4f& m, uint32_t cullingMask, HaloVertex* out)
{
    // The limit applies to the list before any halo is skipped, so a halo past it is not drawn
    // even when earlier ones are left out.
    const int n = std::min(int(halos.size()), kMaxHalosDrawn);
    int written = 0;
    for (int i = 0; i < n; ++i)
    {
        const Halo& halo = halos[i];
        const float s = halo.size;
        // The fade divides by the size: a halo of no size (or NaN) has nothing to draw.
        if (!(s > 0.0f))
            continue;
        const Vector3f p = m.MultiplyPoint3(halo.position);
        // Camera space looks down negative z, so this drops whatever is behind the camera or
        // nearer than its own size, and a NaN depth too. It also keeps the input of FadedColor at
        // one size or farther.
        if (!(p.z <= -s) || (halo.layers & cullingMask) == 0)
            continue;
        const ColorRGBA8 color = FadedColor(halo.color, p.z, s);
        // The centre is pulled a third of the size towards the camera, making a shallow cone: size
        // 3 at z = -9 puts the centre at -8 and the rim at -9.
        const HaloVertex o{Vector3f(p.x, p.y, p.z + s / 3.0f), color, 0.5f, 0.5f};
        const HaloVertex rim[8] = {
            {Vector3f(p.x - s, p.y, p.z), color, 0.0f, 0.5f},     {Vector3f(p.x - s, p.y - s, p.z), color, 0.0f, 0.0f},
            {Vector3f(p.x, p.y - s, p.z), color, 0.5f, 0.0f},     {Vector3f(p.x + s, p.y - s, p.z), color, 1.0f, 0.0f},
            {Vector3f(p.x + s, p.y, p.z), color, 1.0f, 0.5f},     {Vector3f(p.x + s, p.y + s, p.z), color, 1.0f, 1.0f},
            {Vector3f(p.x, p.y + s, p.z), color, 0.5f, 1.0f},     {Vector3f(p.x - s, p.y + s, p.z), color, 0.0f, 1.0f},
        };
        // Indexed by written, not by i, so skipped halos leave no gap in the strip.
        HaloVertex* v = out + written * kHaloStripVertices;
        // O, O, then the rim with O between, back to L, then O, O.
        *v++ = o;
        // Nine steps over eight rim points return to the first one and close the disc with eight
        // visible triangles. The repeated centres give triangles without area, which link one halo
        // to the next. In total 1 + 9 * 2 + 2 = 21 vertices, which kHaloStripVertices must match.
        for (int k = 0; k < 9; ++k)
        {
            *v++ = o;
            *v++ = rim[k % 8];
        }
        *v++ = o;
        *v++ = o;
        ++written;
    }
    return written;
}

void HaloManager::RenderRenderable()
{
    if (m_Halos.empty())
        return;
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    const int n = std::min(int(m_Halos.size()), kMaxHalosDrawn);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t channels =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    void* vertices = nullptr;
    void* indices = nullptr;
    // Room is taken for the worst case, at most 3120 * 21 = 65520 vertices, because the number of
    // visible halos is known only after writing. HaloVertex must match the channels chosen above
    // in order and size.
    if (!vbo.GetChunk(channels, unsigned(n * kHaloStripVertices), 0, DynamicVBO::kDrawTriangleStrip, &vertices,
                      &indices))
        return;
    const int written = WriteHaloVertices(m_Halos, camera->GetWorldToCameraMatrix(), camera->GetCullingMask(),
                                          static_cast<HaloVertex*>(vertices));
    // Reports the vertices really written, and comes before the material test so that a chunk once
    // obtained is released on each path.
    vbo.ReleaseChunk(unsigned(written * kHaloStripVertices), 0);

    Material* material = GetHaloMaterial();
    if (material == nullptr)
        return;
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();
    // The vertices are already in camera space, so the view matrix must not be applied again.
    device.SetViewMatrix(Matrix4x4f());
    if (const ChannelAssigns* assigns = material->SetPass(0))
        vbo.DrawChunk(*assigns);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

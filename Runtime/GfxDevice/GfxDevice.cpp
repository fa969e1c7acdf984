// Sections: construction; state and fixed-function wrappers; skinning jobs;
// render targets; texture IDs; statistics; helpers; the process-wide device.
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/IdleGfxDevice.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Utilities/dynamic_array.h"

#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/Threads/AtomicOps.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/ServiceSlot.h"

// ---- Skinning job state ------------------------------------------------------------------
struct GfxDevice::SkinJobs
{
    // A queued skinning job: the device's own copy of the record, and the
    // buffer whose stream 0 it mapped for the destination (or null).
    struct ActiveSkin
    {
        SkinMeshInfo info;
        VBO* vbo;
    };
    // Reserved up front so the records the workers read never move.
    dynamic_array<ActiveSkin> active{kMemDynamicArray};
    // -1 while no group is open; SkinOnGPU then runs each job on the calling thread.
    int group = -1;
    // Upper bound on the size of active, which keeps push_back within the reserved storage.
    int expected = 0;
};

// ---- Construction ------------------------------------------------------------------------
GfxDeviceStats::GfxDeviceStats() : config{64, 64, 4, 4, 4, 0, kDynamicBatchingVertexLimit, 0}
{
    ResetCounters();
}

GfxDevice::GfxDevice() : m_SkinJobs(new SkinJobs)
{
    // Every array pointer starts at the same records, so a change made through one shows through
    // the others until a pointer is redirected.
    for (TextureUnitRecord*& units : m_TextureUnitArrays)
        units = m_TextureUnits;
    ListNode<VBO>::InitializeHead(m_VBOList);
}

GfxDevice::~GfxDevice()
{
    // Buffers still linked are only detached, not deleted. Detaching them keeps their nodes from
    // pointing into a destroyed device. The loop ends because each pass removes the first node.
    while (!ListNode<VBO>::IsEmpty(m_VBOList))
        m_VBOList.GetNext()->RemoveFromList();
    m_VBOList.RemoveFromList();
}

// Resets statistics, the active target, the frame flag and the texture unit pointers. The buffer
// list and any queued skinning jobs are left as they are.
void GfxDevice::OnCreate()
{
    m_Stats.ResetCounters();
    m_SavedStats.ResetCounters();
    m_ActiveRenderTexture = nullptr;
    m_InsideFrame = false;
    for (TextureUnitRecord*& units : m_TextureUnitArrays)
        units = m_TextureUnits;
}

void GfxDevice::LinkVBO(VBO& vbo) { ListNode<VBO>::InsertBefore(m_VBOList, vbo.GetDeviceListNode()); }

// The node leaves the list before the delete, so a later walk of the list cannot reach freed
// memory. Null is ignored.
void GfxDevice::UnlinkAndDeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    vbo->GetDeviceListNode().RemoveFromList();
    delete vbo;
}

// Fills in a description only and makes no GPU resource. Nothing here keeps the pointer, so the
// record is the caller's to look after.
RenderSurfaceBase* GfxDevice::NewRenderSurfaceRecord(TextureID textureID, int width, int height, int samples,
                                                     TextureDimension dim, int format, bool colorSurface)
{
    RenderSurfaceBase* surface = new RenderSurfaceBase();
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->dim = dim;
    surface->format = format;
    surface->colorSurface = colorSurface;
    return surface;
}

// ---- State and fixed-function wrappers -----------------------------------------------------
void GfxDevice::SetBlendStateFromProperties(const DeviceBlendState* state, const Prismoda::FloatRef& alphaRef,
                                            const Prismoda::PropertySheet* props)
{
    SetBlendState(state, alphaRef.Get(props));
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    SetWorldMatrix(matrix);
    // The low two bits are the normalisation mode and bit 2 is the backface flag: a transformType
    // of 6 gives mode 2 with the flag set.
    SetNormalizationBackface(transformType & 3, (transformType & 4) != 0);
}

void GfxDevice::SetInverseScale(float invScale)
{
    // The scale travels in w; x, y and z are set to zero.
    m_BuiltinParamValues.SetInstanceVectorParam(kShaderInstanceVecScale, Vector4f(0.0f, 0.0f, 0.0f, invScale));
}

void GfxDevice::SetMaterialFromProperties(const Prismoda::VectorRef& ambient, const Prismoda::VectorRef& diffuse,
                                          const Prismoda::VectorRef& specular, const Prismoda::VectorRef& emissive,
                                          const Prismoda::FloatRef& shininess, const Prismoda::PropertySheet* props)
{
    const Vector4f ambientColor = ambient.Get(props);
    const Vector4f diffuseColor = diffuse.Get(props);
    const Vector4f specularColor = specular.Get(props);
    const Vector4f emissiveColor = emissive.Get(props);
    // Each pointer is passed as the start of four floats, which relies on x, y, z and w lying next
    // to each other. The vectors are locals, so the pointers are good only during this call.
    SetMaterial(&ambientColor.x, &diffuseColor.x, &specularColor.x, &emissiveColor.x, shininess.Get(props));
}

void GfxDevice::SetColorFromProperties(const Prismoda::VectorRef& color, const Prismoda::PropertySheet* props)
{
    const Vector4f value = color.Get(props);
    SetColor(&value.x);
}

void GfxDevice::EnableFogFromProperties(FogMode mode, const Prismoda::FloatRef& start, const Prismoda::FloatRef& end,
                                        const Prismoda::FloatRef& density, const Prismoda::VectorRef& color,
                                        const Prismoda::PropertySheet* props)
{
    GfxFogParams fog;
    fog.mode = mode;
    const Vector4f fogColor = color.Get(props);
    fog.color = ColorRGBAf(fogColor.x, fogColor.y, fogColor.z, fogColor.w);
    fog.start = start.Get(props);
    fog.end = end.Get(props);
    fog.density = density.Get(props);
    EnableFog(fog);
}

GpuProgram* GfxDevice::CreateGpuProgram(Prismoda::SubProgram* owner, const std::string& source, Prismoda::ShaderErrors& errors)
{
    // The lambda captures nothing and gets the device through the void pointer. The cast back is
    // right because `this` is passed below as a GfxDevice pointer; both ends must keep using the
    // same type.
    GLESProgramFactory factory = [](void* device, Prismoda::SubProgram* subprogram, const std::string& text) {
        return static_cast<GfxDevice*>(device)->CreateGLESProgram(subprogram, text);
    };
    return CreateGpuProgramForRenderer(m_Renderer, owner, source, errors, factory, this);
}

// ---- Skinning jobs ---------------------------------------------------------------------------
void GfxDevice::BeginSkinning(int count)
{
    // Jobs of a batch nobody ended may still be running on their records.
    if (m_SkinJobs->group >= 0 || !m_SkinJobs->active.empty())
        EndSkinning();
    // SkinOnGPU hands out addresses of elements, so the storage must be large enough before the
    // first job. A negative count is treated as zero.
    m_SkinJobs->active.reserve(count > 0 ? count : 0);
    m_SkinJobs->expected = count > 0 ? count : 0;
    JobScheduler* scheduler = GetJobScheduler();
    // Without a scheduler or a free group the jobs run at once on this thread.
    m_SkinJobs->group = scheduler != nullptr && count > 0 ? scheduler->BeginGroup(count) : -1;
}

// Takes over the record's resources on every path: both refusals release them at once, and an
// accepted job is released by EndSkinning. A true result means queued or already run, so the
// output is ready only after EndSkinning.
bool GfxDevice::SkinOnGPU(const SkinMeshInfo& info, VBO* vbo)
{
    SkinJobs::ActiveSkin job = {info, vbo};
    // After BeginSkinning(3) the fourth accepted job would stop here. Outside a batch expected is
    // 0, so each job is refused.
    if (int(m_SkinJobs->active.size()) >= m_SkinJobs->expected)
    {
        // Another record would move the ones the workers are reading.
        ErrorString("More skinning jobs than BeginSkinning counted; the job is dropped");
        job.info.Release();
        return false;
    }
    if (vbo != nullptr)
    {
        VertexStreamData stream;
        if (!vbo->MapVertexStream(stream, 0))
        {
            job.info.Release();
            return false;
        }
        // Redirects the output into the mapped stream; with a null vbo the record's own
        // destination stays. The stream remains mapped until EndSkinning.
        job.info.outVertices = stream.buffer;
    }
    m_SkinJobs->active.push_back(job);
    // The address must be that of the stored element: the local job is gone when this method
    // returns, while a worker may still be reading.
    SkinMeshInfo* queued = &m_SkinJobs->active.back().info;
    JobScheduler* scheduler = GetJobScheduler();
    if (m_SkinJobs->group < 0 || scheduler == nullptr || !scheduler->SubmitJob(m_SkinJobs->group, &SkinMeshJob, queued, nullptr))
        SkinMeshJob(queued);
    return true;
}

// Wait, unmap, release, clear, in that order: workers write into the mapped streams and read the
// records until the group is finished. Calling it with nothing queued does no harm, and the result
// is 0 in every case.
int GfxDevice::EndSkinning()
{
    if (m_SkinJobs->group >= 0)
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->WaitForGroup(m_SkinJobs->group);
    m_SkinJobs->group = -1;
    for (SkinJobs::ActiveSkin& job : m_SkinJobs->active)
    {
        if (job.vbo != nullptr)
            job.vbo->UnmapVertexStream(0);
        job.info.Release();
    }
    m_SkinJobs->active.clear();
    m_SkinJobs->expected = 0;
    return 0;
}

// One call stands for one batch: five draw calls merged together add 1 to batches and 5 to
// batchedDrawCalls.
void GfxDevice::AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls)
{
    GfxDeviceStats::Counters& counters = m_Stats.counters;
    ++counters.batches;
    counters.batchedDrawCalls += batchedCalls;
    counters.batchedTriangles += batchedTris;
    counters.batchedVertices += batchedVerts;
}

// ---- Render targets --------------------------------------------------------------------------------
void GfxDevice::SetRenderTarget(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                                int cubeFace, std::uint32_t)
{
    // The last argument is unnamed and has no effect here; the others are forwarded unchanged.
    SetRenderTargets(count, colorSurfaces, depthSurface, cubeFace);
}

bool GfxDevice::IsRenderTargetSizeSupported(int width, int height) const
{
    const int limit = GetDeviceCapabilities().maxRenderTextureSize;
    // The limit itself is allowed. Only the upper bound is tested, so zero and negative sizes pass
    // as well.
    return width <= limit && height <= limit;
}

// ---- Texture IDs -------------------------------------------------------------------------------------
namespace
{
// One counter for the whole process, so two devices draw from the same sequence; the atomic
// increment lets several threads ask at once.
volatile int gTextureIDCounter = 0;
}

TextureID GfxDevice::CreateTextureID() { return NextTextureID(); }
TextureID GfxDevice::NextTextureID() { return AtomicIncrement(&gTextureIDCounter); }

// ---- Statistics ----------------------------------------------------------------------------------------
void GfxDevice::ResetFrameStats() { m_Stats.ResetCounters(); }

void GfxDevice::BeginFrameStats()
{
    m_Stats.timing = true;
    m_Stats.startTime = GetTimeSinceStartup();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.timing = false;
    // Adds to the total instead of replacing it, so spans of 4 ms and 3 ms add up to 7 ms.
    // startTime must come from a preceding BeginFrameStats.
    m_Stats.accumulatedTime += float(GetTimeSinceStartup() - m_Stats.startTime);
}

// Copies the counters but not the timing fields. There is one saved set, so a second save
// overwrites the first.
void GfxDevice::SaveDrawStats() { m_SavedStats.counters = m_Stats.counters; }
void GfxDevice::RestoreDrawStats() { m_Stats.counters = m_SavedStats.counters; }

// ---- Helpers -----------------------------------------------------------------------------------------------
int CountTrianglesInPrimitive(int topology, int indexCount)
{
    switch (topology)
    {
    case kPrimitiveTriangles:
        return indexCount / 3;
    case kPrimitiveTriangleStripDeprecated:
        return indexCount - 2;
    case kPrimitiveQuads:
        // Dividing first drops an incomplete quad: 10 indices hold two whole quads and give 4
        // triangles.
        return indexCount / 4 * 2;
    case kPrimitiveLines:
        // Lines and points have no triangles; the number of segments or points is returned
        // instead.
        return indexCount / 2;
    case kPrimitiveLineStrip:
        return indexCount - 1;
    case kPrimitivePoints:
        return indexCount;
    default:
        return 0;
    }
}

namespace
{
std::uint32_t ColorByte(float value)
{
    // The negated test is what catches NaN, since every comparison with NaN is false; `value <=
    // 0.0f` would let it through to the conversion.
    if (!(value > 0.0f)) // NaN too
        return 0;
    if (value > 1.0f)
        return 255;
    // Truncates, it does not round: 0.5 becomes 127.
    return std::uint32_t(value * 255.0f);
}
} // namespace

// Red takes the lowest byte and alpha the highest: (1, 0.5, 0, 1) packs to 0xFF007FFF.
std::uint32_t PackImmediateColor(float r, float g, float b, float a)
{
    return ColorByte(r) | (ColorByte(g) << 8) | (ColorByte(b) << 16) | (ColorByte(a) << 24);
}

int GetDynamicBatchingVertexLimit() { return kDynamicBatchingVertexLimit; }

// ---- The process-wide device ------------------------------------------------------------------------------
namespace
{
// Made on first use, not at static start-up (the idle device's base
// allocates), and never destroyed: objects torn down at exit may still ask.
ServiceSlot<GfxDevice, IdleGfxDevice>& DeviceSlot()
{
    static ServiceSlot<GfxDevice, IdleGfxDevice>* const slot = new ServiceSlot<GfxDevice, IdleGfxDevice>();
    return *slot;
}
} // namespace

void SetGfxDevice(GfxDevice* device)
{
    DeviceSlot().Set(device);
    // The built-in parameter values belong to the device, so this pointer has to change together
    // with the slot; otherwise writers would go on filling the previous device's values.
    SetActiveBuiltinParamValues(device != nullptr ? &device->GetBuiltinParamValues() : nullptr);
}
bool IsGfxDevice() { return DeviceSlot().IsInstalled(); }
GfxDevice& GetGfxDevice() { return DeviceSlot().Get(); }
// Lets a caller tell that nothing is installed: it gets null where GetGfxDevice still returns a
// reference.
GfxDevice* GetUncheckedGfxDevice() { return IsGfxDevice() ? &DeviceSlot().Get() : nullptr; }
GfxDevice& GetRealGfxDevice() { return GetGfxDevice(); }

// ---- Resource reload ------------------------------------------------------------------------
namespace
{
void (*gReloadHandlers[3])() = {};

int ReloadHandlerSlot(GfxReloadFlags flag)
{
    switch (flag)
    {
    case kGfxReloadRenderTextures:
        return 0;
    case kGfxReloadShaders:
        return 1;
    case kGfxReloadTextures:
        return 2;
    }
    // Reached for a combination of flags or an unknown one, since each slot belongs to exactly one
    // flag.
    return -1;
}
} // namespace

// One handler per flag: a later call replaces the earlier one, null removes it, and a flag without
// a slot is ignored.
void SetGfxResourceReloadHandler(GfxReloadFlags flag, void (*handler)())
{
    const int slot = ReloadHandlerSlot(flag);
    if (slot >= 0)
        gReloadHandlers[slot] = handler;
}

void ReloadGfxResources(GfxDevice& device, std::uint32_t flags)
{
    // The device's own resources come back before any handler runs, because the handlers may need
    // a working device.
    device.ReloadResources();
    const GfxReloadFlags order[] = {kGfxReloadTextures, kGfxReloadShaders, kGfxReloadRenderTextures};
    for (GfxReloadFlags flag : order)
    {
        // The slot is used unchecked, so a flag added to the order above also needs a case in
        // ReloadHandlerSlot; -1 would index before the array.
        void (*handler)() = gReloadHandlers[ReloadHandlerSlot(flag)];
        if ((flags & flag) != 0 && handler != nullptr)
            handler();
    }
    // Comes last so that state set by the handlers is forgotten too, and not taken as current
    // afterwards.
    device.InvalidateState();
}

// Counts from vertices, not indices. Quads give two triangles for every four vertices, so 8
// vertices give 4. Line strips and points fall to the default and count as 0, unlike in
// CountTrianglesInPrimitive.
int CountImmediateTriangles(GfxPrimitiveType mode, int vertexCount)
{
    switch (mode)
    {
    case kPrimitiveTriangles:
        return vertexCount / 3;
    case kPrimitiveTriangleStripDeprecated:
        return vertexCount - 2;
    case kPrimitiveQuads:
    case kPrimitiveLines:
        return vertexCount / 2;
    default:
        return 0;
    }
}

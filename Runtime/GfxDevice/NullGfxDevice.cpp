// Sections: buffers; construction; states; textures; immediate mode; resources.
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/LogAssert.h"

// ---- Buffers ------------------------------------------------------------------------------
namespace
{
// Chunks in memory; drawing one counts it.
class NullDynamicVBO : public DynamicVBO
{
public:
    // Holds a reference to the device's statistics, so it must not outlive the device.
    explicit NullDynamicVBO(GfxDeviceStats& stats) : m_Stats(stats) {}

    bool GetChunk(std::uint32_t channelMask, unsigned maxVertices, unsigned maxIndices, RenderMode mode,
                  void** outVertices, void** outIndices) override
    {
        // Has to come before the sizing below, which reads m_LastChunkStride for the chunk being
        // opened.
        BeginChunk(channelMask, mode);
        // A request for 0 vertices gets room for 8: with a stride of 24 that is 192 bytes. Indices
        // have no such minimum. The pointers handed out last only until the next GetChunk, which
        // may move the memory as it grows.
        Grow(m_Vertices, size_t(maxVertices == 0 ? 8 : maxVertices) * size_t(m_LastChunkStride));
        Grow(m_Indices, size_t(maxIndices));
        if (outVertices != nullptr)
            *outVertices = m_Vertices.data();
        if (outIndices != nullptr)
            *outIndices = m_Indices.data();
        return true;
    }
    void ReleaseChunk(unsigned actualVertices, unsigned actualIndices) override
    {
        // EndChunk needs somewhere to write the channel offsets; they are dropped, since no vertex
        // pointers are set up from them.
        std::uint32_t offsets[kShaderChannelCount];
        EndChunk(actualVertices, actualIndices, offsets);
    }
    void DrawChunk(const ChannelAssigns&) override
    {
        // With no channels in the last chunk there is nothing to draw, so no draw call is counted.
        if (m_LastChunkChannelMask == 0)
            return;
        // Indexed modes count triangles from the indices, but the vertex total always uses the
        // vertices: a chunk of 4 vertices and 6 indices passes 6 to the triangle count and adds 4
        // vertices.
        const int count = IsIndexedMode(m_LastRenderMode) ? int(m_LastChunkIndices) : int(m_LastChunkVertices);
        // Indexed directly by the render mode, so the order must follow the RenderMode values, and
        // a new mode needs an entry here.
        static const int kTopology[] = {kPrimitiveTriangles, kPrimitiveTriangleStripDeprecated, kPrimitiveQuads,
                                        kPrimitiveTriangleStripDeprecated};
        m_Stats.AddDrawCall(CountTrianglesInPrimitive(kTopology[m_LastRenderMode], count), int(m_LastChunkVertices));
    }

private:
    // By doubling: chunks that grow a little every frame (particles being
    // born) stop asking the heap once they are steady.
    template <class T>
    static void Grow(dynamic_array<T>& memory, size_t size)
    {
        // With a capacity of 100, a request for 120 reserves 200, so a later 130 fits without a
        // new allocation; a request for 500 reserves exactly 500.
        if (size > memory.capacity())
            memory.reserve(std::max(size, memory.capacity() * 2));
        memory.resize_uninitialized(size);
    }

    GfxDeviceStats& m_Stats;
    dynamic_array<std::uint8_t> m_Vertices{kMemDynamicGeometry};
    dynamic_array<std::uint16_t> m_Indices{kMemDynamicGeometry};
};
} // namespace

DynamicVBO& NullGfxDevice::GetDynamicVBO()
{
    // Made on the first request, so a device that never batches has none; ReloadResources
    // therefore tests for null.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = new NullDynamicVBO(m_Stats);
    return *m_DynamicVBO;
}

// ---- Construction ---------------------------------------------------------------------------------
NullGfxDevice::NullGfxDevice(const DeviceCapabilities& capabilities)
{
    // Written before OnCreate, so the rest of the set-up finds these capabilities in place. They
    // replace the record for the whole process, not just for this device.
    GetDeviceCapabilities() = capabilities;
    OnCreate();
    // Gives m_BoundTextures its first values, as the member has no initializer. In a constructor
    // the call reaches this class's own version, even for a derived device.
    InvalidateState();
    m_Renderer = kGfxRendererNull;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

// The buffer refers to m_Stats, which belongs to a base class and is still alive while this body
// runs.
NullGfxDevice::~NullGfxDevice() { delete m_DynamicVBO; }

void NullGfxDevice::InvalidateState()
{
    m_CurrentBlend = nullptr;
    m_CurrentDepth = nullptr;
    m_CurrentStencil = nullptr;
    m_CurrentRaster = nullptr;
    // Stencil references are not negative, so -1 cannot pass for one that was set. The alpha
    // reference, colour and fog keep their values.
    m_CurrentStencilRef = -1;
    std::fill(std::begin(m_BoundTextures), std::end(m_BoundTextures), TextureID(-1));
}

// ---- States -------------------------------------------------------------------------------
void NullGfxDevice::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    m_CurrentBlend = state;
    m_CurrentAlphaRef = alphaRef;
}

void NullGfxDevice::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    m_CurrentStencil = state;
    m_CurrentStencilRef = stencilRef;
}

void NullGfxDevice::SetNormalizationBackface(int mode, bool backface)
{
    m_NormalizationMode = mode;
    m_Backface = backface;
}

// The size is taken from the member because the array parameter is really a pointer. The caller
// must supply four floats.
void NullGfxDevice::SetColor(const float color[4]) { std::memcpy(m_Color, color, sizeof(m_Color)); }

// ---- Textures ----------------------------------------------------------------------------------
void NullGfxDevice::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension, float)
{
    // Units out of range are ignored without a message, unlike in ImmediateTexCoord.
    if (unit >= 0 && unit < kMaxSupportedTextureUnits)
        m_BoundTextures[unit] = texture;
}

// ---- Immediate mode ---------------------------------------------------------------------------------------------
void NullGfxDevice::ImmediateVertex(float x, float y, float z) { AppendImmediateVertex(*this, m_Immediate, x, y, z); }

void NullGfxDevice::ImmediateColor(float r, float g, float b, float a) { m_Immediate.SetColor(PackImmediateColor(r, g, b, a)); }

void NullGfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    const float coords[3] = {x, y, z};
    // m_Immediate holds two components per unit, so x and y are stored for all 8 units and z is
    // dropped.
    m_Immediate.SetTexCoordAll(coords);
}

void NullGfxDevice::ImmediateTexCoord(int unit, float x, float y, float z)
{
    const float coords[3] = {x, y, z};
    // Unit 8, for example, is refused: the current vertex stays unchanged and the error is logged.
    if (!m_Immediate.SetTexCoord(unit, coords))
        ErrorString("Invalid unit for texcoord");
}

void NullGfxDevice::ImmediateEnd()
{
    const int count = int(m_Immediate.GetVertices().size());
    // A Begin and End pair without vertices does not count as a draw call.
    if (count == 0)
        return;
    BeforeDrawCall(true);
    m_Stats.AddDrawCall(CountImmediateTriangles(m_Immediate.GetMode(), count), count);
    // Drops the vertices but keeps the current normal, colour and coordinates.
    // AppendImmediateVertex relies on this when it ends and reopens a long batch: 300 triangle
    // vertices count as two draws, 252 and then 48, with the attributes carried over.
    m_Immediate.Clear();
}

// ---- Resources -----------------------------------------------------------------------------------------
void NullGfxDevice::ReloadResources()
{
    // The list is a ring with m_VBOList as its head, so reaching the head again ends the walk, and
    // an empty list ends it at once. Recreate must not unlink its buffer, because the next node is
    // read afterwards.
    for (ListNode<VBO>* node = m_VBOList.GetNext(); node != &m_VBOList; node = node->GetNext())
        node->GetData()->Recreate();
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->Recreate();
    InvalidateState();
}

// Sections: buffers; construction; matrices and rectangles; handles and surfaces.
#include "Runtime/GfxDevice/IdleGfxDevice.h"

#include <cstring>

#include "External/prismoda/Library/Runtime/SubProgram.h"

// ---- Buffers ------------------------------------------------------------------------------
namespace
{
// Hands out no chunk, so a batch or a dynamic draw gives up before writing.
class IdleDynamicVBO : public DynamicVBO
{
public:
    // Either output pointer may be null; those given are cleared, so a caller that ignores the
    // result holds no stale address.
    bool GetChunk(std::uint32_t, unsigned, unsigned, RenderMode, void** outVertices, void** outIndices) override
    {
        if (outVertices != nullptr)
            *outVertices = nullptr;
        if (outIndices != nullptr)
            *outIndices = nullptr;
        return false;
    }
    void ReleaseChunk(unsigned, unsigned) override {}
    void DrawChunk(const ChannelAssigns&) override {}
};
} // namespace

VBO* IdleGfxDevice::CreateVBO()
{
    VBO* vbo = new EmptyVBO();
    LinkVBO(*vbo);
    return vbo;
}

// Made on first use and kept, so every call returns the same object. The device owns it and
// callers must not delete it.
DynamicVBO& IdleGfxDevice::GetDynamicVBO()
{
    if (m_IdleDynamicVBO == nullptr)
        m_IdleDynamicVBO = new IdleDynamicVBO();
    return *m_IdleDynamicVBO;
}

// ---- Construction ---------------------------------------------------------------------------------
IdleGfxDevice::IdleGfxDevice()
{
    // Under this renderer CheckGpuProgramUsable accepts every text, while
    // CreateGpuProgramForRenderer refuses "!!GLES" ones before reaching the factory.
    m_Renderer = kGfxRendererNull;
}

// The pointer is still null if GetDynamicVBO never ran, and deleting null does nothing.
IdleGfxDevice::~IdleGfxDevice() { delete m_IdleDynamicVBO; }

// ---- Matrices and rectangles ------------------------------------------------------------------------
void IdleGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    // A new view resets the world matrix, so callers must set the view first and the world after
    // it. Until then the world-view matrix equals the view.
    m_View = matrix;
    m_World.SetIdentity();
}

// Computed from the two stored matrices on each call, so there is no cached product to refresh
// when either changes.
void IdleGfxDevice::GetWorldViewMatrix(Matrix4x4f& outMatrix) const { MultiplyMatrices4x4(&m_View, &m_World, &outMatrix); }

void IdleGfxDevice::SetViewport(int x, int y, int width, int height)
{
    const int values[4] = {x, y, width, height};
    std::memcpy(m_Viewport, values, sizeof(m_Viewport));
}

// The caller's array needs room for four integers, filled in the order x, y, width, height.
void IdleGfxDevice::GetViewport(int* outValues) const { std::memcpy(outValues, m_Viewport, sizeof(m_Viewport)); }

void IdleGfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    const int values[4] = {x, y, width, height};
    std::memcpy(m_Scissor, values, sizeof(m_Scissor));
    // Setting a rectangle also turns scissoring on; no separate enable call is needed.
    m_ScissorEnabled = true;
}

void IdleGfxDevice::GetScissorRect(int values[4]) const { std::memcpy(values, m_Scissor, sizeof(m_Scissor)); }

// ---- Handles and surfaces -----------------------------------------------------------------------------
TextureCombinersHandle* IdleGfxDevice::CreateTextureCombiners(int count, const TextureEnvironmentRecord*,
                                                              const Prismoda::PropertySheet*)
{
    // Only the count is kept; the environment records and the property sheet are ignored.
    TextureCombinersHandle* combiners = new TextureCombinersHandle();
    combiners->texEnvCount = count;
    return combiners;
}

void IdleGfxDevice::DeleteTextureCombiners(TextureCombinersHandle*& combiners)
{
    delete combiners;
    // The pointer comes in by reference, so the caller's own copy is cleared and a second call is
    // harmless.
    combiners = nullptr;
}

void IdleGfxDevice::DestroySubProgram(Prismoda::SubProgram* subprogram) { delete subprogram; }

RenderSurfaceBase* IdleGfxDevice::CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                           TextureDimension dim, int format, std::uint32_t)
{
    return NewRenderSurfaceRecord(textureID, width, height, samples, dim, format, true);
}

RenderSurfaceBase* IdleGfxDevice::CreateRenderDepthSurface(TextureID textureID, int width, int height,
                                                           int depthFormat, std::uint32_t)
{
    // Depth surfaces are recorded as single-sampled and two-dimensional, whereas colour surfaces
    // pass on the caller's sample count and dimension.
    return NewRenderSurfaceRecord(textureID, width, height, 1, kTexDim2D, depthFormat, false);
}

void IdleGfxDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // The active targets are borrowed pointers, so a surface still bound must be dropped from them
    // before it is deleted, or they would dangle.
    if (surface == m_ActiveColor)
        m_ActiveColor = nullptr;
    if (surface == m_ActiveDepth)
        m_ActiveDepth = nullptr;
    delete surface;
    surface = nullptr;
}

void IdleGfxDevice::SetRenderTargets(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                                     int)
{
    // Only the first colour surface is remembered: a count of 3 keeps entry 0. A count of zero or
    // a null array leaves no active colour target.
    m_ActiveColor = count > 0 && colorSurfaces != nullptr ? colorSurfaces[0] : nullptr;
    m_ActiveDepth = depthSurface;
}

/*
 * Calls that draw, bind, light or upload have empty bodies, so they may come in any order. The
 * state creators and matrix setters write to members instead, and the getters read those members
 * without asking a graphics API. The tables, matrices, rectangles and active surfaces are
 * protected, so NullGfxDevice shares one copy of them with this class and overrides only the calls
 * it wants to record or count. A call added to GfxDevice needs a decision here: an empty body if
 * its result is unused, a stored value if a getter must return it.
 */
#pragma once
// The graphics device's Null: what GetGfxDevice answers while no device is
// installed. It draws, counts and reads back nothing, and keeps only what its
// callers hold on to (the handles it gives out, the matrices and rectangles
// they read back). Unlike NullGfxDevice it touches no process-wide record
// (the capabilities stay as the probe or a test left them), so it can stand
// idle in the device's slot for the whole process. NullGfxDevice builds on
// it.

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderStateInterning.h"

class IdleGfxDevice : public GfxDevice
{
public:
    IdleGfxDevice();
    ~IdleGfxDevice() override;

    // There is no record of bound states here to forget. NullGfxDevice does keep such records and
    // overrides this to reset them.
    void InvalidateState() override {}
    void Clear(std::uint32_t, const float[4], float, int) override {}

    // The handle comes from a table inside the device, so callers get one without a graphics
    // context. NullGfxDevice does not override the four creators; its GetBlendStateCount reports
    // the size of this same blend table.
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override { return m_BlendStates.Intern(state); }
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override { return m_DepthStates.Intern(state); }
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override { return m_StencilStates.Intern(state); }
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override { return m_RasterStates.Intern(state); }
    // The handle is dropped, not remembered as current. Code that needs to ask which state was set
    // last must run on NullGfxDevice, which overrides these setters.
    void SetBlendState(const DeviceBlendState*, float) override {}
    void SetRasterState(const DeviceRasterState*) override {}
    void SetDepthState(const DeviceDepthState*) override {}
    void SetStencilState(const DeviceStencilState*, int) override {}
    void SetUserBackfaceMode(bool) override {}

    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_World = matrix; }
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override { m_Projection = matrix; }
    void GetWorldViewMatrix(Matrix4x4f& outMatrix) const override;
    // The three getters return references to the members, not copies. A caller that saves a matrix
    // to restore it later must copy it: with A set and only a reference kept, SetWorldMatrix(B)
    // makes the saved matrix read B.
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    // The projection is not converted to a device's own clip space, so this returns the same
    // member as GetProjectionMatrix.
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetNormalizationBackface(int, bool) override {}

    void SetFFLighting(bool, bool, int) override {}
    void SetMaterial(const float[4], const float[4], const float[4], const float[4], float) override {}
    void SetColor(const float[4]) override {}
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* outValues) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    // Only the flag changes; the four values in m_Scissor stay as they were.
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    void GetScissorRect(int values[4]) const override;

    TextureCombinersHandle* CreateTextureCombiners(int count, const TextureEnvironmentRecord*,
                                                   const Prismoda::PropertySheet*) override;
    // The pointer is passed by reference, so the call can change the caller's own variable. Copies
    // of the handle held elsewhere are out of its reach.
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle*, const Prismoda::PropertySheet*) override {}
    void SetTexture(ShaderType, int, int, TextureID, TextureDimension, float) override {}
    void SetTextureParams(TextureID, TextureDimension, TextureFilterMode, TextureWrapMode, int, bool) override {}
    void SetTextureTransform(int, TextureDimension, int, bool, const float*) override {}
    void SetMaterialProperties(const MaterialPropertyBlock&) override {}
    void SetShaders(GpuProgram* [kShaderTypeCount], const GpuProgramParameters* [kShaderTypeCount],
                    const Prismoda::PropertySheet*) override {}
    // SetShaders drops the programs it is given, so no shader type has an active one to report.
    bool IsShaderActive(ShaderType) const override { return false; }
    // The shaders hand their sub-programs over to be freed.
    void DestroySubProgram(Prismoda::SubProgram* subprogram) override;

    void DisableLights(int) override {}
    void SetLight(int, const GfxVertexLight&) override {}
    void SetAmbient(const float[4]) override {}
    void EnableFog(const GfxFogParams&) override {}
    void DisableFog() override {}

    // Buffers that keep no data; the dynamic buffer hands out no chunk.
    VBO* CreateVBO() override;
    // A buffer has to leave the device's list when it is deleted: NullGfxDevice::ReloadResources
    // walks m_VBOList and calls Recreate on each entry, which would touch freed memory if a
    // deleted buffer were still linked.
    void DeleteVBO(VBO* vbo) override { UnlinkAndDeleteVBO(vbo); }
    // The result is a reference, so an object must exist even on a device that draws nothing;
    // callers have no null to test for.
    DynamicVBO& GetDynamicVBO() override;

    RenderSurfaceBase* CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                TextureDimension dim, int format, std::uint32_t) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID textureID, int width, int height, int depthFormat,
                                                std::uint32_t) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void SetRenderTargets(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                          int) override;
    void DiscardContents(RenderSurfaceBase*) override {}
    RenderSurfaceBase* GetActiveRenderColorSurface() override { return m_ActiveColor; }
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return m_ActiveDepth; }

    // The pixel pointer is not read in any of the uploads, so the sizes and formats passed with it
    // are not checked here either.
    void UploadTexture2D(TextureID, TextureDimension, const std::uint8_t*, int, int, int, int, int, std::uint32_t,
                         int) override {}
    void UploadTextureSubData2D(TextureID, const std::uint8_t*, int, int, int, int, int, int, int) override {}
    void UploadTextureCube(TextureID, const std::uint8_t*, int, int, int, int, std::uint32_t) override {}
    void UploadTexture3D(TextureID, const std::uint8_t*, int, int, int, int, int, std::uint32_t) override {}
    void DeleteTexture(TextureID) override {}

    void PresentFrame() override {}
    void FinishRendering() override {}

    // Vertices and their attributes are dropped, so a Begin and End pair leaves no trace.
    // NullGfxDevice overrides the whole group to collect and count them.
    void ImmediateVertex(float, float, float) override {}
    void ImmediateNormal(float, float, float) override {}
    void ImmediateColor(float, float, float, float) override {}
    void ImmediateTexCoordAll(float, float, float) override {}
    void ImmediateTexCoord(int, float, float, float) override {}
    void ImmediateBegin(GfxPrimitiveType) override {}
    void ImmediateEnd() override {}

    // False also means that the output buffer was not written. A caller must test the result
    // before using the pixels, which still hold whatever was there before.
    bool CaptureScreenshot(int, int, int, int, std::uint8_t*) override { return false; }
    bool ReadbackImage(ImageReference&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int, int, int, int) override {}
    // NullGfxDevice::ImmediateEnd calls this before it counts a draw, and ends up in this empty
    // body because NullGfxDevice has no override of its own.
    void BeforeDrawCall(bool) override {}
    bool IsPositionRequiredForTexGenUnit(int) const override { return false; }
    bool IsNormalRequiredForTexGenUnit(int) const override { return false; }
    bool IsPositionRequiredForTexGen() const override { return false; }
    bool IsNormalRequiredForTexGen() const override { return false; }

    void ReloadResources() override {}

protected:
    // No program is built from the source text, so code that asks for one must accept null.
    GpuProgram* CreateGLESProgram(Prismoda::SubProgram*, const std::string&) override { return nullptr; }

    // What it keeps for its callers; NullGfxDevice, which records and counts
    // on top, reads them too.
    RenderStateInternTable<GfxBlendState, DeviceBlendState> m_BlendStates;
    // Each kind of state has its own table, so the size of one says nothing about the others.
    RenderStateInternTable<GfxDepthState, DeviceDepthState> m_DepthStates;
    RenderStateInternTable<GfxStencilState, DeviceStencilState> m_StencilStates;
    RenderStateInternTable<GfxRasterState, DeviceRasterState> m_RasterStates;
    // The matrices have no initializer here, unlike the members below them. What they hold before
    // the first Set call comes from the constructor or from the matrix type itself.
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_Scissor[4] = {0, 0, 0, 0};
    bool m_ScissorEnabled = false;
    // Plain pointers that do not keep a surface alive. They must not go on naming a surface after
    // it is destroyed, or the two getters would hand out freed memory.
    RenderSurfaceBase* m_ActiveColor = nullptr;
    RenderSurfaceBase* m_ActiveDepth = nullptr;

private:
    // Private and separate from the m_DynamicVBO of NullGfxDevice, which overrides GetDynamicVBO
    // and returns its own buffer.
    DynamicVBO* m_IdleDynamicVBO = nullptr;
};

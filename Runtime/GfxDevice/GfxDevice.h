#pragma once
// The graphics device: the one way every renderer, camera, GUI, text,
// particle and texture operation reaches OpenGL ES. The OpenGL ES 1.1 and
// 2.0 devices implement the pure operations; this base keeps the state both
// share (built-in shader values, fog cache, frame statistics, texture units,
// the list of vertex buffers, the skinning jobs) and implements everything
// that does not touch GL. NullGfxDevice stands in where there is no context,
// IdleGfxDevice while no device is installed.
//
// Sections: renderer types and records; the device (state objects, fixed
// function, matrices, textures and programs, lights and fog, buffers and
// skinning, batching, render surfaces, textures, frames, immediate mode,
// read-back, statistics, resources); the process-wide device.

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "External/prismoda/Library/PropertyReferences.h"
#include "Runtime/Utilities/LinkedList.h"

class ChannelAssigns;
// The skinning record (Runtime/Filters/Mesh/MeshSkinning.h): only the device's
// own source needs its layout.
struct SkinMeshInfo;
namespace Prismoda
{
class ShaderErrors;
}
class ImageReference;
class MaterialPropertyBlock;
class RenderTexture;
struct TextureEnvironmentRecord;
namespace Prismoda
{
class PropertySheet;
class SubProgram;
} // namespace Prismoda

// ---- Renderer types and records ------------------------------------------------------------
enum GfxDeviceRenderer
{
    kGfxRendererNull = 4,
    kGfxRendererOpenGLES = 7,
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES20Desktop = 10,
};

// One fixed-function light: w = 0 in the position means directional.
struct GfxVertexLight
{
    Vector4f position;
    Vector4f spotDirection;
    ColorRGBAf color;
    float range = 0.0f;
    float quadAtten = 0.0f;
    float spotAngle = -1.0f; // degrees; -1: not a spot light
    std::int32_t type = 1;   // 1 directional
};

const int kMaxSupportedTextureUnits = 15;
const int kMaxImmediateTexCoords = 8;
const int kDynamicBatchingVertexLimit = 49152;

class GfxDevice
{
public:
    enum PresentMode
    {
        kPresentBeforeUpdate = 0, // presents at the start of the next frame
        kPresentAfterDraw = 1,    // presents right after drawing
    };

    GfxDevice();
    // Unlinks every vertex buffer still in the list (their owners delete them).
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    // Forgets every cached GL state so that the next setters apply everything.
    virtual void InvalidateState() = 0;
    virtual void SetReservedWord(std::uint32_t word) { m_ReservedWord = word; }
    // flags: ClearFlags bits.
    virtual void Clear(std::uint32_t flags, const float color[4], float depth, int stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool) {}
    virtual bool GetInvertProjectionMatrix() const { return false; }
    // Render targets share the back buffer's vertical orientation (both OpenGL ES devices).
    virtual bool UsesUprightRenderTargets() const { return true; }

    // ---- State objects ----
    // Equal descriptors (byte for byte) give the same handle for the device's life.
    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    virtual void SetBlendStateFromProperties(const DeviceBlendState* state, const Prismoda::FloatRef& alphaRef,
                                             const Prismoda::PropertySheet* props);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetSRGBWrite(bool) {}
    virtual bool GetSRGBWrite() { return false; }
    // The user asked for inverted winding.
    virtual void SetUserBackfaceMode(bool enable) = 0;
    virtual void SetSavedRenderFlag(bool) {}
    virtual bool GetSavedRenderFlag() const { return false; }

    // ---- Matrices ----
    // transformType: bits 0-1 normalization mode, bit 2 mirrored.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    // Also resets the world matrix to identity.
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual void GetWorldViewMatrix(Matrix4x4f& outMatrix) const = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    // The per-draw "ovana_Scale" becomes (0, 0, 0, inverse scale).
    virtual void SetInverseScale(float invScale);
    // mode 0 none, 1 rescale normals, 2 normalize normals.
    virtual void SetNormalizationBackface(int mode, bool backface) = 0;

    // ---- Fixed function ----
    // colorMaterial: 0 none, 1 emission, 2 ambient and diffuse.
    virtual void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) = 0;
    virtual void SetMaterialFromProperties(const Prismoda::VectorRef& ambient, const Prismoda::VectorRef& diffuse,
                                           const Prismoda::VectorRef& specular, const Prismoda::VectorRef& emissive,
                                           const Prismoda::FloatRef& shininess, const Prismoda::PropertySheet* props);
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emissive[4], float shininess) = 0;
    virtual void SetColorFromProperties(const Prismoda::VectorRef& color, const Prismoda::PropertySheet* props);
    virtual void SetColor(const float color[4]) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void GetViewport(int* outValues) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int values[4]) const = 0;

    // ---- Textures and programs ----
    virtual TextureCombinersHandle* CreateTextureCombiners(int count, const TextureEnvironmentRecord* texEnvs,
                                                           const Prismoda::PropertySheet* props) = 0;
    // Frees the combiners and nulls the handle.
    virtual void DeleteTextureCombiners(TextureCombinersHandle*& combiners) = 0;
    virtual void SetTextureCombiners(TextureCombinersHandle* combiners, const Prismoda::PropertySheet* props) = 0;
    // bias: +infinity leaves the unit's mip bias as it is.
    virtual void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture,
                            TextureDimension dim, float bias) = 0;
    virtual void SetTextureParams(TextureID texture, TextureDimension texDim, TextureFilterMode filter,
                                  TextureWrapMode wrap, int anisoLevel, bool hasMipMap) = 0;
    virtual void SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity,
                                     const float* matrix) = 0;
    virtual void SetMaterialProperties(const MaterialPropertyBlock& block) = 0;
    // Null for a program that cannot run here; see CreateGpuProgramForRenderer.
    virtual GpuProgram* CreateGpuProgram(Prismoda::SubProgram* owner, const std::string& source,
                                         Prismoda::ShaderErrors& errors);
    virtual void SetShaders(GpuProgram* programs[kShaderTypeCount],
                            const GpuProgramParameters* params[kShaderTypeCount],
                            const Prismoda::PropertySheet* props) = 0;
    virtual bool IsShaderActive(ShaderType type) const = 0;
    virtual void DestroySubProgram(Prismoda::SubProgram* subprogram) = 0;

    // ---- Lights and fog ----
    virtual void DisableLights(int startLight) = 0;
    virtual void SetLight(int light, const GfxVertexLight& data) = 0;
    virtual void SetAmbient(const float ambient[4]) = 0;
    virtual void EnableFogFromProperties(FogMode mode, const Prismoda::FloatRef& start, const Prismoda::FloatRef& end,
                                         const Prismoda::FloatRef& density, const Prismoda::VectorRef& color,
                                         const Prismoda::PropertySheet* props);
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;

    // ---- Buffers and skinning ----
    // The new buffer is linked into the device's list (LinkVBO).
    virtual VBO* CreateVBO() = 0;
    // Unlinks, then destroys.
    virtual void DeleteVBO(VBO* vbo) = 0;
    // Made on first use.
    virtual DynamicVBO& GetDynamicVBO() = 0;
    // Starts a job group for `count` skinning jobs.
    virtual void BeginSkinning(int count);
    // Queues one job (SkinMeshJob) writing into the buffer's mapped stream 0,
    // or into the record's own destination without a buffer; false (and the
    // record's matrices released) when the buffer cannot be mapped or more
    // jobs come than BeginSkinning counted.
    virtual bool SkinOnGPU(const SkinMeshInfo& info, VBO* vbo);
    // Waits for the jobs, unmaps their buffers and releases the records.
    virtual int EndSkinning();

    // ---- Batching ----
    // Static batching draws ranges of one shared buffer with one merged index
    // list; dynamic batching transforms each mesh's vertices on the processor
    // into one chunk of the dynamic buffer. One batch at a time: they cannot
    // nest. The channels must stay alive until the End.
    virtual void BeginStaticBatching(const ChannelAssigns& channels, GfxPrimitiveType topology);
    // Indices that do not fit the 49152-index list (strip joins and padding
    // included) are refused with an error.
    virtual void StaticBatchMesh(unsigned firstVertex, unsigned vertexCount, const std::uint16_t* indices,
                                 unsigned firstIndexByte, unsigned indexCount);
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType);
    virtual void BeginDynamicBatching(const ChannelAssigns& channels, std::uint32_t channelMask,
                                      unsigned maxVertices, unsigned maxIndices, GfxPrimitiveType topology);
    // A mesh that would overflow the chunk, or whose range lies past its
    // vertices, is refused with an error.
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, unsigned firstVertex,
                                  unsigned vertexCount, const std::uint16_t* indices, unsigned firstIndexByte,
                                  unsigned indexCount);
    virtual void EndDynamicBatching(int transformType);
    virtual void AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls);

    // ---- Render surfaces ----
    virtual RenderSurfaceBase* CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                        TextureDimension dim, int format, std::uint32_t createFlags) = 0;
    virtual RenderSurfaceBase* CreateRenderDepthSurface(TextureID textureID, int width, int height, int depthFormat,
                                                        std::uint32_t createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceBase*& surface) = 0;
    // Both OpenGL ES devices use only the first colour surface.
    virtual void SetRenderTargets(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                                  int cubeFace) = 0;
    // SetRenderTargets; the flags are not used.
    virtual void SetRenderTarget(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                                 int cubeFace, std::uint32_t flags);
    virtual void DiscardContents(RenderSurfaceBase* surface) = 0;
    virtual RenderSurfaceBase* GetActiveRenderColorSurface() = 0;
    virtual RenderSurfaceBase* GetActiveRenderDepthSurface() = 0;
    // Both sides within maxRenderTextureSize.
    virtual bool IsRenderTargetSizeSupported(int width, int height) const;
    virtual void SetSurfaceFlags(RenderSurfaceBase*, std::uint32_t, std::uint32_t) {}

    // ---- Textures ----
    // A new positive ID; never repeats, from any thread.
    virtual TextureID CreateTextureID();
    // The counter behind it, for objects made while no device exists.
    static TextureID NextTextureID();
    virtual void FreeTextureID(TextureID) {}
    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const std::uint8_t* srcData,
                                 int srcSize, int width, int height, int format, int mipCount,
                                 std::uint32_t uploadFlags, int skipMipLevels) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const std::uint8_t* srcData, int srcSize, int mipLevel,
                                        int x, int y, int width, int height, int format) = 0;
    virtual void UploadTextureCube(TextureID texture, const std::uint8_t* srcData, int faceDataSize, int size,
                                   int format, int mipCount, std::uint32_t uploadFlags) = 0;
    virtual void UploadTexture3D(TextureID texture, const std::uint8_t* srcData, int width, int height, int depth,
                                 int format, int mipCount, std::uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;

    // ---- Frames ----
    virtual int GetPresentMode() { return kPresentAfterDraw; }
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    // Read by the player's render step and the GUI.
    bool IsInsideFrame() const { return m_InsideFrame; }
    virtual void PresentFrame() = 0;
    // Whether PresentFrame reads a queued screenshot itself (its display's
    // surface does, after resolving): the player loop then leaves it be.
    virtual bool ReadsQueuedScreenshotInPresent() const { return false; }
    // False while the device is lost (never on the OpenGL ES devices).
    virtual bool IsValidState() { return true; }
    virtual bool HandleInvalidState() { return true; }
    // Waits until the GPU has finished all submitted work.
    virtual void FinishRendering() = 0;
    virtual std::uint32_t InsertCPUFence() { return 0; }
    virtual std::uint32_t GetNextCPUFence() { return 0; }
    virtual void WaitOnCPUFence(std::uint32_t) {}

    // ---- Immediate mode ----
    // mode: kPrimitiveTriangles, TriangleStripDeprecated, Quads or Lines.
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    // A unit >= 8 logs "Invalid unit for texcoord" and changes nothing.
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(GfxPrimitiveType mode) = 0;
    virtual void ImmediateEnd() = 0;

    // ---- Read-back ----
    // Reads a rectangle of the bound framebuffer as 4 bytes per pixel (red,
    // green, blue, alpha), bottom row first, rows packed. False when the device
    // cannot read it.
    virtual bool CaptureScreenshot(int left, int bottom, int width, int height, std::uint8_t* rgba32) = 0;
    virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                               int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                                       int height) = 0;
    // Applies pending texture-generation and transform state before a draw.
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    virtual bool IsPositionRequiredForTexGenUnit(int unit) const = 0;
    virtual bool IsNormalRequiredForTexGenUnit(int unit) const = 0;
    virtual bool IsPositionRequiredForTexGen() const = 0;
    virtual bool IsNormalRequiredForTexGen() const = 0;

    // ---- Statistics ----
    virtual void ResetFrameStats();
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    // Render loops draw shadow maps and image effects between these without
    // it counting in the frame.
    virtual void SaveDrawStats();
    virtual void RestoreDrawStats();

    // ---- Resources ----
    // Recreates every buffer and reloads textures, shaders and render textures.
    virtual void ReloadResources() = 0;
    virtual int GetDefaultRTFormat() const { return kRTFormatARGB32; }
    virtual int GetDefaultHDRRTFormat() const { return kRTFormatARGBHalf; }
    virtual void ResetCombinerCache() {}
    // Set while a vertex-lit render loop draws its entries: a device may
    // then skip texture combiners equal to the last ones.
    virtual void SetInsideVertexLitLoop(bool) {}

    // ---- Shared state ----
    int GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    GfxDeviceStats& GetStats() { return m_Stats; }
    const GfxDeviceStats& GetStats() const { return m_Stats; }
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    // Bytes of every created render texture, as estimated at its creation.
    std::int64_t GetRenderTextureMemory() const { return m_RenderTextureMemory; }
    void AddRenderTextureMemory(std::int64_t bytes) { m_RenderTextureMemory += bytes; }
    std::uint32_t GetReservedWord() const { return m_ReservedWord; }
    const TextureUnitRecord* GetTextureUnits() const { return m_TextureUnits; }
    // Every live buffer made through CreateVBO, in creation order.
    ListNode<VBO>& GetVBOList() { return m_VBOList; }

    // The capabilities the probe filled (the process-wide record).
    const DeviceCapabilities& GetCapabilities() const { return GetDeviceCapabilities(); }

protected:
    // The second half of construction, after the device's own members exist.
    void OnCreate();
    void LinkVBO(VBO& vbo);
    // Unlinks and deletes a buffer made by CreateVBO; null is ignored.
    void UnlinkAndDeleteVBO(VBO* vbo);
    // A surface record of the given size and format, for devices that keep
    // their surfaces' GL objects elsewhere (or none).
    static RenderSurfaceBase* NewRenderSurfaceRecord(TextureID textureID, int width, int height, int samples,
                                                     TextureDimension dim, int format, bool colorSurface);
    // The GLSL ES program of a "!!GLES" text; only the OpenGL ES 2.0 device makes them.
    virtual GpuProgram* CreateGLESProgram(Prismoda::SubProgram* owner, const std::string& source) = 0;

    BuiltinShaderParamValues m_BuiltinParamValues;
    // The fog last sent to GL; every field -1 after InvalidateState on ES 1.x.
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    std::int64_t m_RenderTextureMemory = 0;
    TextureUnitRecord* m_TextureUnitArrays[6];
    TextureUnitRecord m_TextureUnits[kMaxSupportedTextureUnits];
    std::int32_t m_AfterUnitsWord = -1;
    std::int16_t m_AfterUnitsHalf = 0;
    int m_Renderer = kGfxRendererNull;
    bool m_UsesOpenGLTextureCoords = true;
    bool m_UsesHalfTexelOffset = false;
    std::uint32_t m_ReservedWord = 0;
    ListNode<VBO> m_VBOList;

private:
    // The skinning jobs between BeginSkinning and EndSkinning (GfxDevice.cpp),
    // made with the device.
    struct SkinJobs;
    std::unique_ptr<SkinJobs> m_SkinJobs;
};

// Triangles per index count of each topology; 0 for a value outside the list.
int CountTrianglesInPrimitive(int topology, int indexCount);

// The immediate-mode colour as bytes R, G, B, A from the low byte up: below 0
// gives 0, above 1 gives 255, else truncate(value x 255).
std::uint32_t PackImmediateColor(float r, float g, float b, float a);

int GetDynamicBatchingVertexLimit();

// ---- The process-wide device -----------------------------------------------------------
// The device module installs the device the app shell created
// (InitializeGfxDevice) and takes it out again (null); the caller keeps
// ownership. Until then, and after, the IdleGfxDevice answers.
void SetGfxDevice(GfxDevice* device);
// Whether a device is installed: code that would only waste work on the
// idle device asks first.
bool IsGfxDevice();
// The installed device, else the IdleGfxDevice.
GfxDevice& GetGfxDevice();
// The installed device or null (texture code).
GfxDevice* GetUncheckedGfxDevice();
// No device sits under another here: the current one.
GfxDevice& GetRealGfxDevice();

// ---- Resource reload ------------------------------------------------------------------------
// What a reload rebuilds besides the device's buffers, by flag; the areas
// that own those resources install the handlers (null: nothing for the flag).
enum GfxReloadFlags : std::uint32_t
{
    kGfxReloadRenderTextures = 1,
    kGfxReloadShaders = 2,
    kGfxReloadTextures = 4,
};
void SetGfxResourceReloadHandler(GfxReloadFlags flag, void (*handler)());
// The device's buffers made again, then textures (4), shaders (2) and render
// textures (1) as flagged, then the device's cached state forgotten.
void ReloadGfxResources(GfxDevice& device, std::uint32_t flags);

// Sections: construction and reset; clear; render states; matrices; fixed
// function; textures and programs; lights and fog; buffers and surfaces;
// frames and read-back; immediate mode; before each draw; resources; module
// functions.
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GLEnumTables.h"
#include "Runtime/GfxDevice/GfxDisplay.h"
#include "Runtime/GfxDevice/RenderStateRules.h"
#include "Runtime/GfxDevice/VertexIndexRange.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/Math/Matrix3x3.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "External/prismoda/Library/TextureEnvironment.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The device that the module functions at the end of the file forward to. The constructor sets it
// and the destructor clears it; nothing is owned through this pointer, and while it is null those
// functions call GL directly or do nothing.
GfxDeviceGLES20* gDeviceGLES20 = nullptr;

void SetFloat4(float* out, float value) { out[0] = out[1] = out[2] = out[3] = value; }

} // namespace

// ---- Construction and reset -------------------------------------------------------------------
void DeviceStateGLES20::Reset()
{
    ResetCache();
    // GL enums are never negative, so -1 matches no real equation and the next blending state has
    // to send its own.
    blendOp = blendOpAlpha = -1;
    invertWinding = false;
    normalizationMode = -1;
    lightingEnabled = separateSpecular = false;
    SetFloat4(ffColor, -1.0f);
    for (TextureUnitStateGLES20& unit : units)
        unit = TextureUnitStateGLES20();
    // SetTexture only skips a bind for units below this count, so zero makes the first bind of
    // each unit reach GL again.
    unitCount = 0;
    lightCount = 0;
    // Type 1 is the one SetLight treats as directional.
    std::fill(lightTypes, lightTypes + 8, 1);
    worldMatrix.SetIdentity();
    projectionMatrix.SetIdentity();
    // Bit 1 stands for the world matrix, bit 2 for the view and bit 4 for the projection; 7 marks
    // all three as changed. The world-view product is stale while either of the two low bits is
    // set.
    matrixDirty = 7;
    hasVertexColor = true;
    currentProgram = nullptr;
    currentProperties = nullptr;
    // No program name compares equal to -1, not even 0, so the next SetUsedProgram reaches GL
    // whatever it is given.
    usedProgram = -1;
    drawSkipped = false;
    // Every record too: a kept record would match and apply nothing.
    currentBlend = nullptr;
    currentDepth = nullptr;
    currentStencil = nullptr;
    currentRaster = nullptr;
}

GfxDeviceGLES20::GfxDeviceGLES20(GfxDisplay& display) : GLESDeviceCommon(display, kImmediateFlushGLES20)
{
    // The pattern stays in client memory for the life of the device; ImmediateEnd copies it into a
    // GL buffer when the first quads are drawn.
    FillQuadIndices(m_QuadIndices, kImmediateQuadCount);
    PrintfConsole("Creating OpenGLES2.0 graphics device\n");
    // A new device comes with a new context: surfaces and framebuffers of an
    // earlier one mean nothing here.
    ResetRenderTextureStateGLES20();
    OnCreate();
    gDeviceGLES20 = this;
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES20;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // GetDynamicVBO creates this on demand, so it may still be null here, which delete accepts.
    delete m_DynamicVBO;
    DeleteQuadIndexBuffer();
    // Another device may have registered itself since; destroying this one must not clear that
    // pointer.
    if (gDeviceGLES20 == this)
        gDeviceGLES20 = nullptr;
}

// Forgets what the device believes GL holds, so the setters send their values again instead of
// skipping them as unchanged. It also drops the current program, matrices, textures and collected
// vertices, so a caller has to set up everything again before the next draw. It runs for a new
// device, after a render surface is destroyed and at the end of a resource reload.
void GfxDeviceGLES20::InvalidateState()
{
    m_FogParams.mode = -1;
    m_FogParams.color = ColorRGBAf(-1.0f, -1.0f, -1.0f, -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;

    BuiltinShaderParamValues& builtins = m_BuiltinParamValues;
    const Matrix4x4f identity;
    builtins.SetMatrixParam(kShaderMatView, identity);
    builtins.SetMatrixParam(kShaderMatProj, identity);
    builtins.SetMatrixParam(kShaderMatViewProj, identity);
    m_State.Reset();
    m_PropertyBlock.clear();
    m_PropertyValues.clear();

    m_Immediate.Clear();
    m_Immediate.ResetCurrent();
    // Reset has just cleared invertWinding, and SetNormalizationBackface sends nothing when the
    // flag already agrees, so the matching winding must be put into GL here.
    GLES20().FrontFace(GL_CW);
    DisableVertexAttribsGLES20();

    const Vector4f one(1.0f, 1.0f, 1.0f, 1.0f);
    const Vector4f zero(0.0f, 0.0f, 0.0f, 0.0f);
    // Both loops walk ranges of the enum, so the constants between each pair of ends must stay
    // consecutive; one inserted in between is initialised along with them.
    for (int v = kShaderVecFFMatEmission; v <= kShaderVecFFMatShininess; ++v)
        builtins.SetVectorParam(BuiltinShaderVectorParam(v), one);
    for (int v = kShaderVecFFAlphaTestRef; v <= kShaderVecFFFogParams; ++v)
        builtins.SetVectorParam(BuiltinShaderVectorParam(v), zero);
    builtins.SetVectorParam(kShaderVecFFColor, one);
    for (int unit = 0; unit < kMaxTextureUnitsGLES20; ++unit)
        builtins.SetVectorParam(BuiltinShaderVectorParam(kShaderVecTextureEnvColor0 + unit), zero);
}

// ---- Clear -------------------------------------------------------------------------------------------
void GfxDeviceGLES20::Clear(std::uint32_t flags, const float color[4], float depth, int stencil)
{
    RecordDefaultFramebufferGLES20();
    // A request for colour and depth on a depth-only target becomes a plain depth clear.
    if (!ActiveSurfaceHasColorGLES20())
        flags &= ~std::uint32_t(kGfxClearColor);
    // Clearing half of a packed depth-stencil surface is a masked clear.
    if ((flags & kGfxClearDepth) && ActiveDepthSurfaceHasStencilGLES20())
        flags |= kGfxClearStencil;
    GLESState::Clear(GLES20(), m_State, flags, color, depth, stencil);
}

// ---- Render states -------------------------------------------------------------------------------------
DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state)
{
    // All enums are translated when the record is filled, so SetBlendState can send them without
    // table lookups. The callback reads its input from record.sourceState, which therefore has to
    // be in place before it runs.
    return m_BlendStates.Intern(state, [](DeviceBlendStateGLES20& record) {
        const GfxBlendState& s = record.sourceState;
        record.src = GLenum(TranslateGLEnum(GLES20Tables::kBlend, s.srcBlend));
        record.dst = GLenum(TranslateGLEnum(GLES20Tables::kBlend, s.dstBlend));
        record.srcAlpha = GLenum(TranslateGLEnum(GLES20Tables::kBlend, s.srcBlendAlpha));
        record.dstAlpha = GLenum(TranslateGLEnum(GLES20Tables::kBlend, s.dstBlendAlpha));
        record.op = GLenum(TranslateGLEnum(GLES20Tables::kBlendOp, s.blendOp));
        record.opAlpha = GLenum(TranslateGLEnum(GLES20Tables::kBlendOp, s.blendOpAlpha));
        // Keeps the four channel bits, so that in SetBlendState 0 means no channel and 15 means
        // all of them; a mask of 0xFF becomes 15.
        record.colorMask = s.renderTargetWriteMask & 15;
        // Stays an engine compare function and is not translated: ES 2.0 has no fixed alpha test,
        // so the value goes into the device state for the programs instead of into a GL call.
        record.alphaFunc = s.alphaTest;
        record.blendingOff = IsBlendingDisabled(s);
    });
}

DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state)
{
    return m_DepthStates.Intern(state, [](DeviceDepthStateGLES20& record) {
        record.func = GLenum(TranslateGLEnum(GLES20Tables::kCompareFunction, record.sourceState.depthFunc));
        record.write = record.sourceState.depthWrite ? 1 : 0;
    });
}

DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state)
{
    return m_StencilStates.Intern(state, [](DeviceStencilStateGLES20& record) {
        GLESState::FillStencilRecord(record, GLES20Tables::kCompareFunction, GLES20Tables::kStencilOp);
    });
}

DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state)
{
    // Needs no translation callback, because SetRasterState hands the source state itself to
    // ApplyRaster.
    return m_RasterStates.Intern(state);
}

// Applies the colour mask, then the factors and equation if the state blends, then the blend
// switch, and last records the alpha test for the programs. A null handle only forgets the current
// record and leaves GL as it is, so the next real state is applied in full.
void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* handle, float alphaRef)
{
    const DeviceBlendStateGLES20* state = static_cast<const DeviceBlendStateGLES20*>(handle);
    // The reference value is not part of the record, so the same record with another alphaRef has
    // to pass. SetRenderTargets clears currentBlend to get past this test, because the mask below
    // depends on the target.
    if (state == m_State.currentBlend && alphaRef == m_State.alphaRef)
        return;
    m_State.currentBlend = state;
    if (state == nullptr)
        return;
    const DeviceCapabilities& caps = GetDeviceCapabilities();

    int mask = state->colorMask;
    // Without a colour surface nothing may be written whatever the state asks for; a zero mask
    // also keeps the workaround below from turning the channels back on.
    if (!ActiveSurfaceHasColorGLES20())
        mask = 0;
    // Partial colour masks with blending break copies out of a multisampled
    // screen on the GPUs that need the workaround: write all channels there.
    if (mask != 0 && mask != 15 && caps.needsColorMaskWorkaround && !state->blendingOff)
    {
        // The display is asked about this framebuffer by name, so the name has to exist first.
        EnsureSpareFramebuffer();
        if (m_Display.NeedsMSAAResolveInto(m_State.spareFramebuffer))
            mask = 15;
    }
    GLESState::ApplyColorMask(GLES20(), m_State, mask);

    // A state that does not blend leaves factors and equation alone. GL ignores them while
    // blending is off, and the cached values still describe what GL holds.
    if (!state->blendingOff)
    {
        if (GLESState::TakeBlendFactors(m_State, *state))
            GLES20().BlendFuncSeparate(state->src, state->dst, state->srcAlpha, state->dstAlpha);
        if (int(state->op) != m_State.blendOp || int(state->opAlpha) != m_State.blendOpAlpha)
        {
            const auto isMinMax = [](GLenum op) { return op == GL_MIN_EXT || op == GL_MAX_EXT; };
            // Min and max equations come from an extension. If either equation needs it and it is
            // absent, nothing is sent and the cache stays untouched, so the cache keeps matching
            // the equation GL still has.
            if ((!isMinMax(state->op) && !isMinMax(state->opAlpha)) || caps.hasBlendMinMax)
            {
                GLES20().BlendEquationSeparate(state->op, state->opAlpha);
                m_State.blendOp = int(state->op);
                m_State.blendOpAlpha = int(state->opAlpha);
            }
        }
    }
    GLESState::ApplyBlendEnabled(GLES20(), m_State, !state->blendingOff);

    int alphaFunc = state->alphaFunc;
    // Discarding pixels is costly on these tile-based GPUs, so a test that would only drop almost
    // transparent pixels is turned off. Greater than 0.01 is disabled, while greater than 0.5 is
    // kept.
    if (caps.isPowerVROrAdreno && alphaFunc == kFuncGreater && alphaRef <= 0.01f)
        alphaFunc = kFuncDisabled;
    // Nothing is sent to GL here. BeforeDrawCall passes the state on to the fixed-function key and
    // copies the reference into kShaderVecFFAlphaTestRef.
    m_State.alphaFunc = alphaFunc;
    m_State.alphaRef = alphaRef;
}

void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* handle)
{
    const DeviceDepthStateGLES20* state = static_cast<const DeviceDepthStateGLES20*>(handle);
    if (state == m_State.currentDepth)
        return;
    m_State.currentDepth = state;
    if (state == nullptr)
        return;
    GLESState::ApplyDepthTest(GLES20(), m_State, int(state->func), state->func != GL_NEVER, state->func);
    GLESState::ApplyDepthWrite(GLES20(), m_State, state->write);
}

void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* handle, int stencilRef)
{
    const DeviceStencilStateGLES20* state = static_cast<const DeviceStencilStateGLES20*>(handle);
    // GL takes the reference value together with the compare function, so the same record with a
    // new reference must be sent again.
    if (state == m_State.currentStencil && stencilRef == m_State.currentStencilRef)
        return;
    m_State.currentStencil = state;
    if (state == nullptr)
        return;
    const GfxStencilState& s = state->sourceState;
    GLESState::ApplyStencilEnabled(GLES20(), s.stencilEnable);
    if (GetDeviceCapabilities().hasTwoSidedStencil)
    {
        GLES20().StencilFuncSeparate(GL_FRONT, state->funcFront, stencilRef, s.readMask);
        GLES20().StencilOpSeparate(GL_FRONT, state->opsFront[0], state->opsFront[1], state->opsFront[2]);
        GLES20().StencilFuncSeparate(GL_BACK, state->funcBack, stencilRef, s.readMask);
        GLES20().StencilOpSeparate(GL_BACK, state->opsBack[0], state->opsBack[1], state->opsBack[2]);
    }
    else
    {
        // Without two-sided support both faces use the front settings, and the back settings of
        // the record have no effect.
        GLES20().StencilFunc(state->funcFront, stencilRef, s.readMask);
        GLES20().StencilOp(state->opsFront[0], state->opsFront[1], state->opsFront[2]);
    }
    // This one call sets the mask for both faces. GL applies it to stencil clears as well as to
    // draws.
    GLES20().StencilMask(s.writeMask);
    m_State.currentStencilRef = stencilRef;
}

// Unlike the other state setters this one does not return early for an unchanged record; each
// non-null handle goes through ApplyRaster.
void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* handle)
{
    const DeviceRasterStateGLES20* state = static_cast<const DeviceRasterStateGLES20*>(handle);
    m_State.currentRaster = state;
    if (state == nullptr)
        return;
    GLESState::ApplyRaster(GLES20(), m_State, state->sourceState);
}

// The GL winding depends on both invertWinding and userBackface, so a change to either one has to
// be followed by this call.
void GfxDeviceGLES20::ApplyFrontFace()
{
    GLESState::ApplyFrontFace(GLES20(), m_State.invertWinding, m_State.userBackface);
}

void GfxDeviceGLES20::SetNormalizationBackface(int mode, bool backface)
{
    // Stored before the early return, so a change of mode alone is not lost. Mode 1 makes
    // UploadBuiltinMatrices multiply in the instance scale factor before it derives normal and
    // inverse matrices.
    m_State.normalizationMode = mode;
    if (m_State.invertWinding == backface)
        return;
    m_State.invertWinding = backface;
    ApplyFrontFace();
}

// ---- Matrices -------------------------------------------------------------------------------------------
void GfxDeviceGLES20::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.worldMatrix = matrix;
    m_State.matrixDirty |= 1;
}

void GfxDeviceGLES20::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State.matrixDirty |= 3;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    Matrix4x4f viewProjection;
    // Uses the projection stored at this moment. SetProjectionMatrix does not renew
    // kShaderMatViewProj, so the projection has to be set before the view for this product to
    // match.
    MultiplyMatrices4x4(&m_BuiltinParamValues.GetMatrixParam(kShaderMatProj), &matrix, &viewProjection);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProjection);
    // Setting the view drops the world matrix, so an object's world matrix has to be set after the
    // view. Until then the world-view matrix equals the view.
    m_State.worldMatrix.SetIdentity();
}

void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.projectionMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, matrix);
    // The world-view product does not contain the projection, so its two dirty bits stay as they
    // are; the model-view-projection matrix is multiplied out for each draw that needs it.
    m_State.matrixDirty |= 4;
}

void GfxDeviceGLES20::GetWorldViewMatrix(Matrix4x4f& outMatrix) const
{
    // The product is a cache inside m_State, and this const getter fills it when it is stale.
    // BeforeDrawCall does the same under the same bits, so whichever runs first does the work.
    DeviceStateGLES20& state = const_cast<DeviceStateGLES20&>(m_State);
    if (state.matrixDirty & 3)
    {
        MultiplyMatrices4x4(&m_BuiltinParamValues.GetMatrixParam(kShaderMatView), &state.worldMatrix,
                            &state.worldViewMatrix);
        // Keeps the projection bit: 7 becomes 4.
        state.matrixDirty &= ~3u;
    }
    outMatrix = state.worldViewMatrix;
}

const Matrix4x4f& GfxDeviceGLES20::GetViewMatrix() const { return m_BuiltinParamValues.GetMatrixParam(kShaderMatView); }

// ---- Fixed function --------------------------------------------------------------------------------------
void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, int colorMaterial)
{
    m_State.lightingEnabled = on;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterial = colorMaterial;
}

void GfxDeviceGLES20::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emissive[4], float shininess)
{
    // Diffuse is copied with its alpha, while the three colours below take only red, green and
    // blue and get an alpha of 1.
    std::memcpy(m_State.matDiffuse, diffuse, sizeof(m_State.matDiffuse));
    const float* rgb[3] = {ambient, specular, emissive};
    float* out[3] = {m_State.matAmbient, m_State.matSpecular, m_State.matEmission};
    for (int i = 0; i < 3; ++i)
    {
        std::memcpy(out[i], rgb[i], 3 * sizeof(float));
        out[i][3] = 1.0f;
    }
    // NaN stays NaN: the clamp compares, it does not replace.
    float clamped = shininess;
    if (clamped < 0.0f)
        clamped = 0.0f;
    else if (clamped > 1.0f)
        clamped = 1.0f;
    // Scales the clamped 0 to 1 range to specular exponents from 0 to 128: 0.5 gives 64, and 3 is
    // first cut to 1 and gives 128.
    m_State.matShininess = clamped * 128.0f;
}

// The colour serves two paths: ffColor becomes the fixed-function colour vector when a draw has no
// program, and the immediate colour goes with the vertices collected by immediate mode.
void GfxDeviceGLES20::SetColor(const float color[4])
{
    std::memcpy(m_State.ffColor, color, sizeof(m_State.ffColor));
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

// ---- Textures and programs ---------------------------------------------------------------------------------
namespace
{
// Holds a pointer to the caller's stage records and not a copy, so the array must outlive this
// handle; SetTextureCombiners reads it each time the handle is used.
struct TextureCombinersGLES20 : TextureCombinersHandle
{
    const TextureEnvironmentRecord* texEnvs = nullptr;
};
} // namespace

// Returns null when the stages do not fit the vertex attributes. With 8 attributes, 4 stages are
// accepted because 7 is below 8, while 5 stages are refused.
TextureCombinersHandle* GfxDeviceGLES20::CreateTextureCombiners(int count, const TextureEnvironmentRecord* texEnvs,
                                                                const Prismoda::PropertySheet*)
{
    // Position, colour and normal take three attributes, each stage one more.
    if (count + 3 >= GetDeviceCapabilities().maxVertexAttribs)
        return nullptr;
    TextureCombinersGLES20* combiners = new TextureCombinersGLES20();
    combiners->texEnvCount = count;
    combiners->texEnvs = texEnvs;
    return combiners;
}

// Loads the stages into the texture units and selects the fixed-function path. The arguments are
// resolved against props during this call, so a later change to the sheet needs another call to
// show up in the constant colours.
void GfxDeviceGLES20::SetTextureCombiners(TextureCombinersHandle* combiners, const Prismoda::PropertySheet* props)
{
    const int maxUnits = std::min(GetDeviceCapabilities().maxTexUnits, kMaxTextureUnitsGLES20);
    // A null handle means no stages, and surplus stages are dropped: 10 stages on a device limited
    // to 8 units give 8.
    const int count = combiners != nullptr ? std::max(std::min(combiners->texEnvCount, maxUnits), 0) : 0;
    // SetTexture can only raise this count, so units left over from an earlier pass have to be
    // removed here, before the stages are applied.
    m_State.unitCount = count;
    const TextureEnvironmentRecord* texEnvs =
        combiners != nullptr ? static_cast<TextureCombinersGLES20*>(combiners)->texEnvs : nullptr;
    for (int unit = 0; unit < count && texEnvs != nullptr; ++unit)
    {
        const TextureEnvironmentRecord& texEnv = texEnvs[unit];
        Prismoda::TexEnvData record;
        Prismoda::TexEnv::PrepareData(Prismoda::GetTexEnvForBinding(texEnv, props), texEnv.texture, props, record);
        Prismoda::TexEnv::ApplyToUnit(unit, unit, record);
        TextureUnitStateGLES20& state = m_State.units[unit];
        const Vector4f constant = texEnv.constantColor.Get(props);
        std::memcpy(state.envColor, &constant.x, sizeof(state.envColor));
        state.colorCombiner = std::int32_t(texEnv.colorCombiner);
        state.alphaCombiner = std::int32_t(texEnv.alphaCombiner);
    }
    // Units past the last stage must not keep asking for generated coordinates, or
    // IsPositionRequiredForTexGen and its normal counterpart would still answer yes for them. With
    // a count of 2, a mask of binary 101 becomes 001.
    for (int unit = count; unit < maxUnits; ++unit)
    {
        m_State.texGenPositionMask &= ~(1u << unit);
        m_State.texGenNormalMask &= ~(1u << unit);
    }
    // A null program is what makes BeforeDrawCall generate a fixed-function one. SetShaders
    // therefore has to come after this call when a real program is wanted.
    m_State.currentProgram = nullptr;
    // Applying the stages can leave a higher unit active.
    if (m_State.activeUnit != 0)
    {
        GLES20().ActiveTexture(GL_TEXTURE0);
        m_State.activeUnit = 0;
    }
}

void GfxDeviceGLES20::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension dim, float)
{
    if (unit < 0 || unit >= kMaxTextureUnitsGLES20)
        return;
    TextureUnitStateGLES20& state = m_State.units[unit];
    // The same texture may only be skipped on a unit that is already counted. On a unit beyond
    // unitCount the call must go on, so that the count and the coordinate masks take the unit in
    // again.
    if (unit < m_State.unitCount && state.texID == texture)
        return;
    if (m_State.activeUnit != unit)
    {
        GLES20().ActiveTexture(GLenum(GL_TEXTURE0 + unit));
        m_State.activeUnit = unit;
    }
    if (dim == kTexDim2D)
        GLES20().BindTexture(GL_TEXTURE_2D, GLuint(texture));
    else if (dim == kTexDimCUBE)
        GLES20().BindTexture(GL_TEXTURE_CUBE_MAP, GLuint(texture));
    // The count covers every unit up to the highest one set: a first texture on unit 2 gives 3.
    m_State.unitCount = std::max(m_State.unitCount, unit + 1);
    state.texID = texture;
    state.dimension = dim;
    // A unit without a mode gets mode 0, which uses the texture matrix alone; -1 would end in the
    // error branch of TextureMatrixForUnit.
    if (state.texGen == -1)
        state.texGen = 0;
    const std::uint32_t bit = 1u << unit;
    // SetTextureCombiners may have cleared these bits while the unit was out of use, so they are
    // restored from the flags that SetTextureTransform left in the unit.
    m_State.texGenPositionMask = state.needsPosition ? (m_State.texGenPositionMask | bit) : (m_State.texGenPositionMask & ~bit);
    m_State.texGenNormalMask = state.needsNormal ? (m_State.texGenNormalMask | bit) : (m_State.texGenNormalMask & ~bit);
}

// The texture is bound through SetTexture on unit 0, so it takes the place of whatever that unit
// held and the cache knows about it.
void GfxDeviceGLES20::SetTextureParams(TextureID texture, TextureDimension texDim, TextureFilterMode filter,
                                       TextureWrapMode wrap, int anisoLevel, bool hasMipMap)
{
    SetTexture(kShaderFragment, 0, 0, texture, texDim, 0.0f);
    const int target = TranslateGLEnum(GLES20Tables::kTextureTarget, texDim);
    // A negative value means the dimension has no GL target, so there is nothing to set parameters
    // on.
    if (target < 0)
        return;
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (caps.hasAnisoFilter)
        GLES20().TexParameteri(GLenum(target), GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisoLevel, caps.maxAnisoLevel));
    const int wrapMode = TranslateGLEnum(GLESTables::kTextureWrap, wrap);
    GLES20().TexParameteri(GLenum(target), GL_TEXTURE_WRAP_S, wrapMode);
    GLES20().TexParameteri(GLenum(target), GL_TEXTURE_WRAP_T, wrapMode);
    // Trilinear blends between mip levels, so without them bilinear is the closest filter left.
    if (filter == kTexFilterTrilinear && !hasMipMap)
        filter = kTexFilterBilinear;
    // GL accepts no mipmap filter for magnification, so this value is always a plain one.
    const int magFilter = GLESTables::TranslatePlainFilter(filter);
    GLES20().TexParameteri(GLenum(target), GL_TEXTURE_MAG_FILTER, magFilter);
    // A mipmap filter on a texture without its mip levels would make the texture incomplete in GL,
    // and it would sample as black; such textures use the plain filter here too.
    GLES20().TexParameteri(GLenum(target), GL_TEXTURE_MIN_FILTER,
                           hasMipMap ? TranslateGLEnum(GLESTables::kMipFilter, filter) : magFilter);
}

void GfxDeviceGLES20::SetTextureTransform(int unit, TextureDimension, int texGen, bool identity, const float* matrix)
{
    if (unit < 0 || unit >= kMaxTextureUnitsGLES20)
        return;
    TextureUnitStateGLES20& state = m_State.units[unit];
    state.texGen = texGen;
    // Modes 2 and 3 generate coordinates from the vertex position; modes 1, 4 and 5 generate them
    // from the normal. The IsPositionRequired and IsNormalRequired queries repeat these lists, so
    // a new mode has to be added there as well.
    state.needsPosition = texGen == 2 || texGen == 3;
    state.needsNormal = texGen == 1 || texGen == 4 || texGen == 5;
    // A null matrix is stored as identity, so the unit never keeps the matrix of an earlier call.
    if (identity || matrix == nullptr)
        state.matrix.SetIdentity();
    else
        state.matrix = Matrix4x4f(matrix);
    state.identityMatrix = identity;
    const std::uint32_t bit = 1u << unit;
    m_State.texGenPositionMask = state.needsPosition ? (m_State.texGenPositionMask | bit) : (m_State.texGenPositionMask & ~bit);
    m_State.texGenNormalMask = state.needsNormal ? (m_State.texGenNormalMask | bit) : (m_State.texGenNormalMask & ~bit);
}

void GfxDeviceGLES20::SetMaterialProperties(const MaterialPropertyBlock&)
{
    // Material property blocks come with the shader module; until then no block has entries.
    m_PropertyBlock.clear();
    m_PropertyValues.clear();
}

// Only the vertex slot is looked at, and the sub-program found through it stands for the whole
// pipeline. Null programs or a program of another kind select the fixed-function path. The
// property sheet is kept as a pointer until the draw, so it has to live that long.
void GfxDeviceGLES20::SetShaders(GpuProgram* programs[kShaderTypeCount], const GpuProgramParameters*[kShaderTypeCount],
                                 const Prismoda::PropertySheet* props)
{
    GpuProgram* vertex = programs != nullptr ? programs[kShaderVertex] : nullptr;
    GlslGpuProgramGLES20* glsl = vertex != nullptr && vertex->GetKind() == GpuProgram::kKindGLSLES20
                                     ? static_cast<GlslGpuProgramGLES20*>(vertex)
                                     : nullptr;
    m_State.currentProgram = glsl != nullptr ? glsl->GetSubProgram() : nullptr;
    m_State.currentProperties = props;
}

void GfxDeviceGLES20::DestroySubProgram(Prismoda::SubProgram* subprogram)
{
    if (subprogram == nullptr)
        return;
    // The pointer would dangle after the delete. Clearing it sends the next draw down the
    // fixed-function path until SetShaders is called again.
    if (m_State.currentProgram == subprogram)
        m_State.currentProgram = nullptr;
    delete subprogram;
}

GpuProgram* GfxDeviceGLES20::CreateGLESProgram(Prismoda::SubProgram* owner, const std::string& source)
{
    return new GlslGpuProgramGLES20(owner, source);
}

// Skips the GL call when the program is already in use. That only works if program changes come
// through here, since a direct UseProgram would leave usedProgram out of date.
void GfxDeviceGLES20::SetUsedProgram(GLuint program)
{
    if (GLint(program) == m_State.usedProgram)
        return;
    GLES20().UseProgram(program);
    m_State.usedProgram = GLint(program);
}

// ---- Lights and fog -------------------------------------------------------------------------------------------
void GfxDeviceGLES20::DisableLights(int startLight)
{
    m_State.lightCount = std::min(startLight, kMaxLightsGLES20);
    // Unused lights are set to black with a harmless direction, so a shader that adds up all
    // lights gets nothing from them. With startLight 2, lights 0 and 1 keep their values.
    for (int light = std::max(startLight, 0); light < kMaxLightsGLES20; ++light)
    {
        m_BuiltinParamValues.SetVectorParam(BuiltinShaderVectorParam(kShaderVecLightPosition0 + light),
                                            Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        m_BuiltinParamValues.SetVectorParam(BuiltinShaderVectorParam(kShaderVecLightColor0 + light),
                                            Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

// Converts one light to view space with the view matrix of this moment, so the view has to be set
// before the lights and the lights set again when it changes. An index out of range is ignored.
void GfxDeviceGLES20::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light >= kMaxLightsGLES20)
        return;
    m_State.lightTypes[light] = data.type;
    const Matrix4x4f& view = GetViewMatrix();
    BuiltinShaderParamValues& builtins = m_BuiltinParamValues;

    Vector4f spot(0.0f, 0.0f, 1.0f, 0.0f);
    // A positive angle is what marks a spot light; other lights keep the default direction.
    if (data.spotAngle > 0.0f)
    {
        const Vector3f direction = view.MultiplyVector3(Vector3f(data.spotDirection.x, data.spotDirection.y, data.spotDirection.z));
        spot = Vector4f(-direction.x, -direction.y, -direction.z, 0.0f);
    }
    builtins.SetVectorParam(BuiltinShaderVectorParam(kShaderVecLightSpotDirection0 + light), spot);

    const Vector3f position(data.position.x, data.position.y, data.position.z);
    Vector4f viewPosition;
    // A directional light stores a direction in position. It is rotated without translation and
    // negated to point towards the light, and w is 0. With an identity view, (0, 0, -1) becomes
    // (0, 0, 1, 0). Other lights are transformed as points and get w 1.
    if (data.type == 1)
    {
        const Vector3f direction = view.MultiplyVector3(position);
        viewPosition = Vector4f(-direction.x, -direction.y, -direction.z, 0.0f);
    }
    else
        viewPosition = Vector4f(view.MultiplyPoint3(position), 1.0f);
    builtins.SetVectorParam(BuiltinShaderVectorParam(kShaderVecLightPosition0 + light), viewPosition);
    builtins.SetVectorParam(BuiltinShaderVectorParam(kShaderVecLightColor0 + light),
                            Vector4f(data.color.r, data.color.g, data.color.b, data.color.a));

    const float rangeSquared = data.range * data.range;
    Vector4f atten(-1.0f, 1.0f, data.quadAtten, rangeSquared);
    if (data.spotAngle > 0.0f)
    {
        const float radians = data.spotAngle * 3.14159265f / 180.0f;
        const float cosHalf = std::cos(radians / 2.0f);
        // The cone falls off between a quarter and a half of the full angle. For 60 degrees the
        // cosines are 0.966 at 15 degrees and 0.866 at 30, so the difference is about 0.1 and its
        // inverse about 10.
        const float difference = std::cos(radians / 4.0f) - cosHalf;
        // For a tiny angle both cosines can round to the same value; the factor is then 1 and no
        // division by zero takes place.
        atten = Vector4f(cosHalf, difference != 0.0f ? 1.0f / difference : 1.0f, data.quadAtten, rangeSquared);
    }
    builtins.SetVectorParam(BuiltinShaderVectorParam(kShaderVecLightAtten0 + light), atten);
}

void GfxDeviceGLES20::SetAmbient(const float ambient[4])
{
    std::memcpy(m_State.ambient, ambient, sizeof(m_State.ambient));
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient, Vector4f(ambient));
}

// Only stores the values; BeforeDrawCall turns them into shader vectors, and the mode also takes
// part in choosing the program.
void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog) { m_FogParams = fog; }

void GfxDeviceGLES20::DisableFog()
{
    if (m_FogParams.mode != kFogDisabled)
    {
        m_FogParams.mode = kFogDisabled;
        m_FogParams.density = 0.0f;
    }
}

// ---- Buffers and surfaces ---------------------------------------------------------------------------------------
VBO* GfxDeviceGLES20::CreateVBO()
{
    VBO* vbo = new GLES2VBO();
    LinkVBO(*vbo);
    return vbo;
}

// Created on first use and owned by the device, so callers must not delete it.
DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = new DynamicGLES2VBO();
    return *m_DynamicVBO;
}

// Generates the framebuffer name once; 0 means there is none yet. Without render target support it
// stays 0. The methods that work with render surfaces call this first so that the name exists when
// they need it.
void GfxDeviceGLES20::EnsureSpareFramebuffer()
{
    if (m_State.spareFramebuffer == 0 && GetDeviceCapabilities().hasRenderTargets)
        GLES20().GenFramebuffers(1, &m_State.spareFramebuffer);
}

RenderSurfaceBase* GfxDeviceGLES20::CreateRenderColorSurface(TextureID textureID, int width, int height, int,
                                                             TextureDimension dim, int format, std::uint32_t flags)
{
    EnsureSpareFramebuffer();
    // The colour surface ignores the sample count: no multisampled render textures.
    return CreateRenderColorSurfaceGLES20(textureID, width, height, dim, flags, format);
}

RenderSurfaceBase* GfxDeviceGLES20::CreateRenderDepthSurface(TextureID textureID, int width, int height,
                                                             int depthFormat, std::uint32_t)
{
    EnsureSpareFramebuffer();
    return CreateRenderDepthSurfaceGLES20(textureID, width, height, depthFormat);
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    DestroyRenderSurfaceGLES20(surface);
    // GL may give a freed texture name to a new texture, and a unit that still remembered the old
    // one would then skip a bind it needs. The whole cache is dropped, so states have to be set
    // again after this call.
    InvalidateState();
}

void GfxDeviceGLES20::SetRenderTargets(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                                       int cubeFace)
{
    EnsureSpareFramebuffer();
    // ES 2.0 has a single colour attachment, so only the first surface counts; an empty list means
    // no colour surface.
    RenderSurfaceBase* color = count > 0 && colorSurfaces != nullptr ? colorSurfaces[0] : nullptr;
    // The next blend state re-evaluates its colour mask for the new target.
    if (SetRenderTargetGLES20(static_cast<RenderSurfaceGLES20*>(color), static_cast<RenderSurfaceGLES20*>(depthSurface),
                              cubeFace))
        m_State.currentBlend = nullptr;
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceBase* surface) { DiscardContentsGLES20(surface); }

RenderSurfaceBase* GfxDeviceGLES20::GetActiveRenderColorSurface() { return GetActiveColorSurfaceGLES20(); }

RenderSurfaceBase* GfxDeviceGLES20::GetActiveRenderDepthSurface() { return GetActiveDepthSurfaceGLES20(); }

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y,
                                            int width, int height)
{
    EnsureSpareFramebuffer();
    GrabIntoRenderTextureGLES20(static_cast<RenderSurfaceGLES20*>(color), static_cast<RenderSurfaceGLES20*>(depth), x,
                                y, width, height);
}

int GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const int format = GetCurrentRenderTextureFormatGLES20();
    // The range check has to come first, because the format is then used as an array index. A
    // format that is out of range or unsupported falls back to ARGB32.
    return format >= 0 && format < kRTFormatCount && GetDeviceCapabilities().supportsRenderTextureFormat[format]
               ? format
               : kRTFormatARGB32;
}

// ---- Textures ----------------------------------------------------------------------------------------------
void GfxDeviceGLES20::UploadTexture2D(TextureID texture, TextureDimension dimension, const std::uint8_t* srcData,
                                      int srcSize, int width, int height, int format, int mipCount,
                                      std::uint32_t uploadFlags, int skipMipLevels)
{
    UploadTexture2DGLES20(texture, dimension, srcData, srcSize, width, height, format, mipCount, uploadFlags,
                          skipMipLevels);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const std::uint8_t* srcData, int srcSize,
                                             int mipLevel, int x, int y, int width, int height, int format)
{
    UploadTextureSubData2DGLES20(texture, srcData, srcSize, mipLevel, x, y, width, height, format);
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const std::uint8_t* srcData, int faceDataSize, int size,
                                        int format, int mipCount, std::uint32_t)
{
    UploadTextureCubeGLES20(texture, srcData, faceDataSize, size, format, mipCount);
}

// Switches units without binding anything. activeUnit must always match GL, or SetTexture would
// leave out the switch and bind to the wrong unit.
void GfxDeviceGLES20::ActivateTextureUnit(int unit)
{
    if (m_State.activeUnit == unit)
        return;
    GLES20().ActiveTexture(GLenum(GL_TEXTURE0 + unit));
    m_State.activeUnit = unit;
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const std::uint8_t*, int, int, int, int, int, std::uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    const GLuint name = GLuint(texture);
    GLES20().DeleteTextures(1, &name);
    const int maxUnits = std::min(GetDeviceCapabilities().maxTexUnits, kMaxTextureUnitsGLES20);
    // GL unbinds a deleted texture and may reuse its name, so a unit that remembers it must forget
    // it, or a new texture with the same name would never be bound there. The unit loses its
    // combiner and coordinate settings as well.
    for (int unit = 0; unit < maxUnits; ++unit)
        if (m_State.units[unit].texID == texture)
            m_State.units[unit] = TextureUnitStateGLES20();
}

// ---- Frames and read-back ---------------------------------------------------------------------------------------
bool GfxDeviceGLES20::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    return ReadbackImageGLES20(image, left, bottom, width, height, destX, destY);
}

// ---- Immediate mode ---------------------------------------------------------------------------------------------
void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    const float coords[3] = {x, y, z};
    m_Immediate.SetTexCoordAll(coords, GetDeviceCapabilities().maxTexCoords);
}

// Draws the vertices collected since the batch began: it points the attributes at them, lets
// BeforeDrawCall choose and fill the program, draws, and then puts the bindings back. Without
// vertices it returns at once and GL is not touched.
void GfxDeviceGLES20::ImmediateEnd()
{
    const auto& vertices = m_Immediate.GetVertices();
    const int count = int(vertices.size());
    if (count == 0)
        return;
    DisableVertexAttribsGLES20();
    const GfxPrimitiveType mode = m_Immediate.GetMode();
    // The index buffer is made with the first quads and kept for later batches.
    // DeleteQuadIndexBuffer sets the name to 0, which brings the code back here.
    if (mode == kPrimitiveQuads && m_QuadIndexBuffer == 0)
    {
        GLES20().GenBuffers(1, &m_QuadIndexBuffer);
        GLES20().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        GLES20().BufferData(GL_ELEMENT_ARRAY_BUFFER, kImmediateBufferQuads * 6 * sizeof(std::uint16_t), m_QuadIndices,
                            GL_STATIC_DRAW);
        GLES20().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Client memory: the vertices go straight from the collected array.
    GLES20().BindBuffer(GL_ARRAY_BUFFER, 0);
    // Quads read their indices from the buffer; the other modes draw without indices.
    GLES20().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mode == kPrimitiveQuads ? m_QuadIndexBuffer : 0);
    const std::uint8_t* base = reinterpret_cast<const std::uint8_t*>(vertices.data());
    const GLsizei stride = sizeof(::ImmediateVertex<3>);
    // Attribute 0 is the position at byte 0, attribute 2 the normal at 12 and attribute 1 the
    // colour at 24, four bytes scaled to 0 to 1. Texture coordinates start at byte 28. These
    // offsets must follow the layout of ImmediateVertex.
    GLES20().VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, base);
    GLES20().EnableVertexAttribArray(0);
    GLES20().VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, base + 12);
    GLES20().EnableVertexAttribArray(2);
    GLES20().VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 24);
    GLES20().EnableVertexAttribArray(1);
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // Each unit takes attribute 3 + unit and 12 bytes, so unit 2 uses attribute 5 at byte 52. The
    // loop also ends at the attribute limit: with 8 attributes only units 0 to 4 are set up.
    for (int unit = 0; unit < std::min(caps.maxTexUnits, kMaxTextureUnitsGLES20) && 3 + unit < caps.maxVertexAttribs; ++unit)
    {
        GLES20().VertexAttribPointer(GLuint(3 + unit), 3, GL_FLOAT, GL_FALSE, stride, base + 28 + 12 * unit);
        GLES20().EnableVertexAttribArray(GLuint(3 + unit));
    }
    BeforeDrawCall(true);
    // A skipped draw still runs the clean-up below, so its vertices do not leak into the next
    // batch.
    if (!m_State.drawSkipped)
        DrawImmediateVertices(mode, count);
    // With a buffer left bound, a later client pointer would be read as an offset into it.
    GLES20().BindBuffer(GL_ARRAY_BUFFER, 0);
    GLES20().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The attributes still point into the collected array, so they are switched off before it is
    // cleared.
    DisableVertexAttribsGLES20();
    m_Immediate.Clear();
}

void GfxDeviceGLES20::DrawImmediateVertices(GfxPrimitiveType mode, int count)
{
    int triangles = 0;
    switch (mode)
    {
    case kPrimitiveTriangles:
        GLES20().DrawArrays(GL_TRIANGLES, 0, count);
        triangles = count / 3;
        break;
    case kPrimitiveTriangleStripDeprecated:
        GLES20().DrawArrays(GL_TRIANGLE_STRIP, 0, count);
        triangles = count - 2;
        break;
    case kPrimitiveQuads:
        // Four vertices make one quad of two triangles: 8 vertices give 12 indices and 4
        // triangles. The null pointer is an offset of 0 into the index buffer that ImmediateEnd
        // has bound.
        GLES20().DrawElements(GL_TRIANGLES, 6 * (count / 4), GL_UNSIGNED_SHORT, nullptr);
        triangles = count / 2;
        break;
    case kPrimitiveLines:
        GLES20().DrawArrays(GL_LINES, 0, count);
        triangles = count / 2;
        break;
    // An unhandled mode draws nothing and is not counted in the statistics.
    default: return;
    }
    m_Stats.AddDrawCall(triangles, count);
}

// ---- Before each draw ---------------------------------------------------------------------------------------------
Matrix4x4f GfxDeviceGLES20::TextureMatrixForUnit(int unit) const
{
    Matrix4x4f result;
    if (unit >= m_State.unitCount)
        return result;
    const TextureUnitStateGLES20& state = m_State.units[unit];
    const Matrix4x4f& worldView = m_State.worldViewMatrix;
    switch (state.texGen)
    {
    case 0:
    case 2:
        if (!state.identityMatrix)
            result = state.matrix;
        break;
    case 3:
        // The position goes to view space first and then through the texture matrix.
        MultiplyMatrices4x4(&state.matrix, &worldView, &result);
        break;
    case 1:
    {
        // Sphere mapping rotates the normal to view space, so the translation is taken out.
        Matrix4x4f rotation = worldView;
        rotation.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        const Vector3f axis = worldView.GetAxisX();
        // Maps -1 to 1 onto 0 to 1 and cancels the object's scale in the same step. With a scale
        // of 2 the axis has length 2 and k is 0.25, so a rotated x of 2 becomes 0.5, and adding
        // the offset of 0.5 gives 1. Only the X axis is measured, so the scale is taken to be
        // uniform.
        const float k = 0.5f / std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        Matrix4x4f sphere;
        sphere.SetZero();
        sphere[0] = k;
        sphere[5] = k;
        sphere[12] = 0.5f;
        sphere[13] = 0.5f;
        sphere[15] = 1.0f;
        Matrix4x4f sphereRotation;
        MultiplyMatrices4x4(&sphere, &rotation, &sphereRotation);
        MultiplyMatrices4x4(&state.matrix, &sphereRotation, &result);
        break;
    }
    case 4:
    case 5:
    {
        result = worldView;
        const Vector3f axis = m_State.worldMatrix.GetAxisX();
        // The scale is measured on the world matrix alone and divided out of the world-view
        // matrix, which leaves unit directions for a uniformly scaled object. A world scale of 4
        // gives a factor of 0.25.
        const float inverse = 1.0f / std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        // The first 12 elements are the three axis columns; the translation after them is cleared
        // separately.
        for (int i = 0; i < 12; ++i)
            result[i] *= inverse;
        result.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        break;
    }
    default:
        ErrorString(Format("Unknown TexGen mode %d", state.texGen));
        break;
    }
    return result;
}

// Fills the per-draw matrices and the scale vector the program uses. GL writes uniforms to the
// program in use, so the program has to be applied first, and the world-view matrix must already
// be up to date.
void GfxDeviceGLES20::UploadBuiltinMatrices(const GpuProgramParameters& params)
{
    const Matrix4x4f& worldView = m_State.worldViewMatrix;
    const bool rescale = m_State.normalizationMode == 1;
    const float invScale = m_BuiltinParamValues.GetInstanceVectorParam(kShaderInstanceVecScale).w;
    // Applied to local copies only, because the other bindings still need the unscaled matrices.
    // If the object is scaled by 2 and the factor is 0.5, the axes are back at unit length before
    // the inverse is taken.
    const auto scaleUpper3x3 = [](Matrix4x4f& m, float scale) {
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                m.Get(row, column) *= scale;
    };
    for (int which = 0; which < kShaderInstanceMatCount; ++which)
    {
        const GpuProgramParameters::PerDrawMatrixBinding& binding = params.GetPerDrawMatrix(BuiltinShaderPerDrawMatrix(which));
        // A negative index means the program does not use this matrix, so its product or inverse
        // is never computed.
        if (binding.index < 0)
            continue;
        Matrix4x4f value;
        switch (which)
        {
        case kShaderInstanceMatMVP:
            MultiplyMatrices4x4(&m_BuiltinParamValues.GetMatrixParam(kShaderMatProj), &worldView, &value);
            break;
        case kShaderInstanceMatMV: value = worldView; break;
        case kShaderInstanceMatTransMV: TransposeMatrix4x4(&worldView, &value); break;
        case kShaderInstanceMatInvTransMV:
        {
            Matrix4x4f scaled = worldView;
            if (rescale)
                scaleUpper3x3(scaled, invScale);
            Matrix4x4f inverse;
            InvertMatrix4x4_General3D(scaled.GetPtr(), inverse.GetPtr());
            TransposeMatrix4x4(&inverse, &value);
            break;
        }
        case kShaderInstanceMatObjectToWorld: value = m_State.worldMatrix; break;
        case kShaderInstanceMatWorldToObject:
        {
            Matrix4x4f scaled = m_State.worldMatrix;
            if (rescale)
                scaleUpper3x3(scaled, invScale);
            InvertMatrix4x4_General3D(scaled.GetPtr(), value.GetPtr());
            break;
        }
        case kShaderInstanceMatNormalMatrix:
        {
            Matrix4x4f scaled = worldView;
            if (rescale)
                scaleUpper3x3(scaled, invScale);
            // Takes the three axis columns and leaves out elements 3, 7 and 11, the bottom row.
            // The data is already in column order, which ES 2.0 requires since it cannot transpose
            // on upload. The continue below steps over the 4x4 upload.
            const float upperLeft[9] = {scaled[0], scaled[1], scaled[2], scaled[4], scaled[5],
                                        scaled[6], scaled[8], scaled[9], scaled[10]};
            GLES20().UniformMatrix3fv(binding.index, 1, GL_FALSE, upperLeft);
            continue;
        }
        // Each value without a case of its own is taken for a texture matrix and counted from
        // kShaderInstanceMatTexture0, so a new matrix of another kind needs a case above.
        default: value = TextureMatrixForUnit(which - kShaderInstanceMatTexture0); break;
        }
        GLES20().UniformMatrix4fv(binding.index, 1, GL_FALSE, value.GetPtr());
    }
    const GpuProgramParameters::PerDrawVectorBinding& scale = params.GetPerDrawVector();
    if (scale.index >= 0)
    {
        const Vector4f& value = m_BuiltinParamValues.GetInstanceVectorParam(kShaderInstanceVecScale);
        UploadVectorUniformGLES20(scale.index, scale.dimension, &value.x);
    }
}

// Brings everything a draw depends on up to date, in a fixed order: the world-view matrix, the
// built-in vectors, the program, and then the uniforms that need that program in use. Callers must
// look at drawSkipped afterwards and leave out the draw if it is set.
void GfxDeviceGLES20::BeforeDrawCall(bool)
{
    if (m_State.matrixDirty & 3)
    {
        MultiplyMatrices4x4(&m_BuiltinParamValues.GetMatrixParam(kShaderMatView), &m_State.worldMatrix,
                            &m_State.worldViewMatrix);
        m_State.matrixDirty &= ~3u;
    }
    BuiltinShaderParamValues& builtins = m_BuiltinParamValues;
    // Without lighting the material vectors are not renewed and keep their earlier values.
    if (m_State.lightingEnabled)
    {
        builtins.SetVectorParam(kShaderVecFFMatEmission, Vector4f(m_State.matEmission));
        builtins.SetVectorParam(kShaderVecFFMatAmbient, Vector4f(m_State.matAmbient));
        builtins.SetVectorParam(kShaderVecFFMatDiffuse, Vector4f(m_State.matDiffuse));
        builtins.SetVectorParam(kShaderVecFFMatSpecular, Vector4f(m_State.matSpecular));
        const float s = m_State.matShininess;
        builtins.SetVectorParam(kShaderVecFFMatShininess, Vector4f(s, s, s, s));
    }
    if (m_FogParams.mode >= kFogLinear)
    {
        const ColorRGBAf& color = m_FogParams.color;
        builtins.SetVectorParam(kShaderVecFFFogColor, Vector4f(color.r, color.g, color.b, color.a));
        builtins.SetVectorParam(kShaderVecFFFogParams, ComputeFogParamsGLES20(m_FogParams));
    }
    const float r = m_State.alphaRef;
    builtins.SetVectorParam(kShaderVecFFAlphaTestRef, Vector4f(r, r, r, r));

    m_State.drawSkipped = false;
    Prismoda::SubProgram* subprogram = m_State.currentProgram;
    GlslGpuProgramGLES20* program =
        subprogram != nullptr ? static_cast<GlslGpuProgramGLES20*>(subprogram->GetGpuProgram()) : nullptr;
    if (program != nullptr)
    {
        // Applying the program chooses a variant, which can depend on the fog settings. Uniform
        // locations belong to that variant, so its own parameters must be used from here on.
        const int variant = program->ApplyGpuProgram(m_State.currentProperties, m_FogParams);
        GpuProgramParameters& params = subprogram->GetParams(variant);
        UploadBuiltinMatrices(params);
        // These values are written after the program has been applied, so they win over a value
        // set there for the same uniform. An entry that the program does not know, or whose row
        // count differs, is passed over.
        for (const PropertyBlockEntry& entry : m_PropertyBlock)
        {
            const GpuProgramParameters::ValueParameter* param = params.FindParam(entry.name);
            if (param == nullptr || entry.kind != param->rowCount)
                continue;
            const float* values = m_PropertyValues.data() + entry.offset;
            // Four rows mean a matrix; the other kinds are sent as vectors with as many components
            // as the uniform declares.
            if (entry.kind == 4)
                GLES20().UniformMatrix4fv(param->index, 1, GL_FALSE, values);
            else
                UploadVectorUniformGLES20(param->index, param->colCount, values);
        }
    }
    else
    {
        // The colour and the stage constants go into the built-in vectors before the generated
        // program is applied.
        builtins.SetVectorParam(kShaderVecFFColor, Vector4f(m_State.ffColor));
        for (int unit = 0; unit < std::min(m_State.unitCount, kMaxTextureUnitsGLES20); ++unit)
            builtins.SetVectorParam(BuiltinShaderVectorParam(kShaderVecTextureEnvColor0 + unit),
                                    Vector4f(m_State.units[unit].envColor));
        FixedFunctionStateGLES20 key;
        // The key gathers the device state and the fog mode that shape the generated program, so a
        // setting that changes the shader code has to be part of it.
        BuildFixedFunctionStateGLES20(m_State, m_FogParams.mode, key);
        FixedFunctionProgramGLES20& generated = GetFixedFunctionProgramGLES20(key);
        ApplyFixedFunctionProgramGLES20(generated, m_State.currentProperties);
        if (generated.program != 0)
            UploadBuiltinMatrices(generated.params);
        // Program 0 means there is nothing to draw with, so the caller is told to drop this draw.
        m_State.drawSkipped = generated.program == 0;
    }
    // Property values hold for one draw only and must not reach the next.
    m_PropertyBlock.clear();
    m_PropertyValues.clear();
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGenUnit(int unit) const
{
    // Generated coordinates matter to fixed function alone, so with a program set the answer is no
    // for every unit.
    return unit >= 0 && unit < m_State.unitCount && m_State.currentProgram == nullptr &&
           (m_State.units[unit].texGen == 2 || m_State.units[unit].texGen == 3);
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGenUnit(int unit) const
{
    const int texGen = unit >= 0 && unit < m_State.unitCount ? m_State.units[unit].texGen : -1;
    return m_State.currentProgram == nullptr && (texGen == 1 || texGen == 4 || texGen == 5);
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen() const
{
    // The mask has one bit per unit, kept up by SetTextureTransform, SetTexture and
    // SetTextureCombiners, so one test answers for all units.
    return m_State.texGenPositionMask != 0 && m_State.currentProgram == nullptr;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen() const
{
    return m_State.texGenNormalMask != 0 && m_State.currentProgram == nullptr;
}

// ---- Resources ----------------------------------------------------------------------------------------------------
void GfxDeviceGLES20::DeleteQuadIndexBuffer()
{
    if (m_QuadIndexBuffer != 0)
        GLES20().DeleteBuffers(1, &m_QuadIndexBuffer);
    // Zero makes the next quads in ImmediateEnd build the buffer again.
    m_QuadIndexBuffer = 0;
}

// Rebuilds the vertex buffers and forgets the other GL objects, which are made again when next
// needed. Drawing state is gone afterwards and has to be set anew.
void GfxDeviceGLES20::ReloadResources()
{
    // The list is circular and m_VBOList is its head without a buffer, so the walk ends on coming
    // back to it.
    for (ListNode<VBO>* node = m_VBOList.GetNext(); node != &m_VBOList; node = node->GetNext())
        node->GetData()->Recreate();
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->Recreate();
    ClearFixedFunctionProgramCacheGLES20();
    // The quad buffer outlives level loads; a reload makes every GL object again.
    DeleteQuadIndexBuffer();
    // Zero makes EnsureSpareFramebuffer generate a new name on the next use.
    m_State.spareFramebuffer = 0;
    ClearFramebufferCacheGLES20();
    InvalidateState();
}

// ---- Module functions -----------------------------------------------------------------------------------------------
void SetUsedProgramGLES20(GLuint program)
{
    if (gDeviceGLES20 != nullptr)
        gDeviceGLES20->SetUsedProgram(program);
    else
        GLES20().UseProgram(program);
}

void SetHasVertexColorGLES20(bool hasColor)
{
    if (gDeviceGLES20 != nullptr)
        gDeviceGLES20->SetHasVertexColor(hasColor);
}

GfxDeviceGLES20* GetGfxDeviceGLES20() { return gDeviceGLES20; }

// Binds on unit 0 through the device, so the cache knows that the upload has replaced the texture
// there.
void BindTextureForUploadGLES20(TextureID texture, TextureDimension dimension)
{
    if (gDeviceGLES20 == nullptr)
    {
        GLES20().ActiveTexture(GL_TEXTURE0);
        GLES20().BindTexture(dimension == kTexDimCUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, GLuint(texture));
        return;
    }
    gDeviceGLES20->SetTexture(kShaderFragment, 0, 0, texture, dimension, 0.0f);
    // SetTexture skips a texture the unit already holds, leaving another unit active.
    gDeviceGLES20->ActivateTextureUnit(0);
}

// Lets code outside the device ask whether the last BeforeDrawCall found no usable program;
// without a device the answer is no.
bool IsDrawSkippedGLES20() { return gDeviceGLES20 != nullptr && gDeviceGLES20->IsDrawSkipped(); }

GfxDeviceGLES20* CreateGfxDeviceGLES20(GfxDisplay& display, float physicalMemoryMB)
{
    // The capabilities come first, because the device's methods consult them to choose limits and
    // workarounds. The caller owns the returned device.
    InitGLES20Caps(physicalMemoryMB);
    return new GfxDeviceGLES20(display);
}

// Sections: construction and reset; clear; render states; matrices; fixed
// function; texture combiners; textures and programs; lights and fog;
// buffers and surfaces; frames and read-back; immediate mode; before each
// draw; resources; module functions.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/GfxDevice/GLEnumTables.h"
#include "Runtime/GfxDevice/GfxDisplay.h"
#include "Runtime/GfxDevice/RenderStateRules.h"
#include "Runtime/GfxDevice/VertexIndexRange.h"
#include "Runtime/GfxDevice/opengles/DynamicGLESVBO.h"
#include "Runtime/GfxDevice/opengles/GLESVBO.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "External/prismoda/Library/TextureEnvironment.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlatformClock.h"

namespace
{
// Callers fill a cached value with -1 this way: it differs from ordinary colours, so the next
// comparison fails and the value is sent to GL again.
void SetFloat4(float* out, float value) { out[0] = out[1] = out[2] = out[3] = value; }

// Compares bits, not values: 0.0 and -0.0 count as different, which costs one extra GL call, while
// a NaN with the same bits counts as equal and is not sent over and over.
bool SameFloat4(const float* a, const float* b) { return std::memcmp(a, b, 4 * sizeof(float)) == 0; }

// Loops over units stop here, so they stay within both the hardware's units and the
// kMaxTexUnitsGLES entries kept in the state; a negative capability gives 0 and the loops do
// nothing.
int MaxTexUnits() { return std::clamp(GetDeviceCapabilities().maxTexUnits, 0, kMaxTexUnitsGLES); }

struct TextureCombinersGLES : TextureCombinersHandle
{
    // Borrowed from the caller of CreateTextureCombiners, not copied: the records must outlive
    // this handle. Null makes SetTextureCombiners leave the handle's units as they are.
    const TextureEnvironmentRecord* texEnvs = nullptr;
};
} // namespace

// ---- Construction and reset -------------------------------------------------------------------
void DeviceStateGLES::Reset()
{
    ResetCache();
    mirrored = false;
    // Neither 0 nor 1, so the next SetFFLighting sends its lighting switch whichever way it goes,
    // and the next normalization mode is sent too.
    normalization = lightingEnabled = -1;
    SetFloat4(color, -1.0f);
    for (TextureUnitStateGLES& unit : units)
        unit = TextureUnitStateGLES();
    for (LightStateGLES& light : lights)
        light = LightStateGLES();
    lastCombiners = nullptr;
    lastCombinerProps = nullptr;
    // With no current record, the next bind of a real blend, depth, stencil or raster record gets
    // past the pointer comparison at the top of its setter.
    currentBlend = nullptr;
    currentDepth = nullptr;
    currentStencil = nullptr;
    currentRaster = nullptr;
    // These copies are what SetWorldMatrix and BeforeDrawCall multiply; resetting them loads
    // nothing into GL.
    viewMatrix.SetIdentity();
    worldMatrix.SetIdentity();
    projectionMatrix.SetIdentity();
}

GfxDeviceGLES::GfxDeviceGLES(GfxDisplay& display) : GLESDeviceCommon(display, kImmediateFlushGLES)
{
    // The index pattern for quads never changes, so it is built once here and ImmediateEnd draws
    // any batch of quads from its front.
    FillQuadIndices(m_QuadIndices, kImmediateQuadsGLES);
    PrintfConsole("Creating OpenGLES1.x graphics device\n");
    OnCreate();
    // Brings GL and the cached state to the same starting point, so that later setters may skip
    // calls by comparing with the cache.
    InvalidateState();
    m_Renderer = kGfxRendererOpenGLES;
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

// Both deletions may call GL, so the context has to be current still. A dynamic buffer that was
// never asked for is null, which delete accepts.
GfxDeviceGLES::~GfxDeviceGLES()
{
    delete m_DynamicVBO;
    DeleteSharedFramebuffer();
}

// Clears the cached state, then sends GL the matching defaults. Run it whenever GL may have
// changed without the setters here, since they skip whatever the cache says is already set.
void GfxDeviceGLES::InvalidateState()
{
    // The shared framebuffer object stays: forgetting its name here would
    // make a new one at the next render-target use and leak the old one.
    m_State.Reset();
    for (int unit = 0; unit < MaxTexUnits(); ++unit)
    {
        // Goes to GL directly and not through SetActiveUnit, which would skip the call when the
        // cached unit number happens to match.
        GLES().ActiveTexture(GLenum(GL_TEXTURE0 + unit));
        GLES().Disable(GL_TEXTURE_2D);
    }
    GLES().ActiveTexture(GL_TEXTURE0);
    for (int light = 0; light < kMaxLightsGLES; ++light)
        GLES().Disable(GLenum(GL_LIGHT0 + light));
    GLES().Disable(GL_LIGHTING);
    GLES().Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    GLES().LightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    // Needs the reset above: the mirrored flag is false by now, so the winding sent is the one for
    // unmirrored geometry.
    ApplyFrontFace();
    // GetDynamicVBO makes a new one on demand. A reference obtained from it before this point
    // dangles afterwards and must not be kept across an invalidation.
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
    ResetClientArraysGLES();

    m_FogParams.mode = -1;
    // Colour, start and end keep these impossible values past the end of this method, so the first
    // EnableFog sends the real ones.
    m_FogParams.color = ColorRGBAf(-1.0f, -1.0f, -1.0f, -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    // The same steps as DisableFog, but without its early return; the cache then records exactly
    // what was sent, mode off and density 0.
    GLES().Fogf(GL_FOG_DENSITY, 0.0f);
    GLES().Disable(GL_FOG);
    m_FogParams.mode = kFogDisabled;
    m_FogParams.density = 0.0f;
}

// ---- Clear -------------------------------------------------------------------------------------------
void GfxDeviceGLES::LearnMainFramebuffer()
{
    // -1 means not asked yet. The answer is kept because reading GL state back can stall the
    // driver; ReloadResources sets -1 again for a new context.
    if (m_MainFramebuffer != -1)
        return;
    // A bounded drain: a GL that keeps reporting errors must not hang us.
    for (int i = 0; i < 16 && GLES().GetError() != GL_NO_ERROR; ++i)
    {
    }
    // The window system's framebuffer is not number 0 on every platform, so the one bound now is
    // taken as the main one. The drain above keeps older errors from being blamed on this query;
    // if the query itself fails, 0 is used.
    GLint binding = 0;
    GLES().GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &binding);
    m_MainFramebuffer = GLES().GetError() == GL_NO_ERROR ? binding : 0;
}

void GfxDeviceGLES::Clear(std::uint32_t flags, const float color[4], float depth, int stencil)
{
    LearnMainFramebuffer();
    // Only the colour bit is dropped for a surface without colour: a request for colour and depth
    // still clears the depth.
    if (!ActiveSurfaceHasColor())
        flags &= ~std::uint32_t(kGfxClearColor);
    GLESState::Clear(GLES(), m_State, flags, color, depth, stencil);
}

// ---- Render states -------------------------------------------------------------------------------------
DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& state)
{
    // The GL names are looked up once, when the record is filled, so SetBlendState can pass them
    // on without searching the tables at each bind.
    return m_BlendStates.Intern(state, [](DeviceBlendStateGLES& record) {
        const GfxBlendState& s = record.sourceState;
        record.src = GLenum(TranslateGLEnum(GLES11Tables::kBlendSource, s.srcBlend));
        record.dst = GLenum(TranslateGLEnum(GLES11Tables::kBlendDestination, s.dstBlend));
        record.srcAlpha = GLenum(TranslateGLEnum(GLES11Tables::kBlendSource, s.srcBlendAlpha));
        record.dstAlpha = GLenum(TranslateGLEnum(GLES11Tables::kBlendDestination, s.dstBlendAlpha));
        record.alphaFunc = GLenum(TranslateGLEnum(GLES11Tables::kCompareFunction, s.alphaTest));
    });
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& state)
{
    return m_DepthStates.Intern(state, [](DeviceDepthStateGLES& record) {
        record.func = GLenum(TranslateGLEnum(GLES11Tables::kCompareFunction, record.sourceState.depthFunc));
    });
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& state)
{
    return m_StencilStates.Intern(state, [](DeviceStencilStateGLES& record) {
        GLESState::FillStencilRecord(record, GLES11Tables::kCompareFunction, GLES11Tables::kStencilOp);
    });
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& state)
{
    // No GL names to fill in: ApplyRaster works from the source state itself.
    return m_RasterStates.Intern(state);
}

// Does nothing when both record and reference value are unchanged. A null handle is remembered but
// leaves GL as it is, so that binding the earlier record again goes through the steps below.
void GfxDeviceGLES::SetBlendState(const DeviceBlendState* handle, float alphaRef)
{
    const DeviceBlendStateGLES* state = static_cast<const DeviceBlendStateGLES*>(handle);
    if (state == m_State.currentBlend && alphaRef == m_State.alphaRef)
        return;
    m_State.currentBlend = state;
    if (state == nullptr)
        return;
    const GfxBlendState& s = state->sourceState;

    // The low four bits are the channels to write. A surface without colour gets mask 0, whatever
    // the state asks for.
    GLESState::ApplyColorMask(GLES(), m_State, ActiveSurfaceHasColor() ? (s.renderTargetWriteMask & 15) : 0);

    bool blending = !IsBlendingDisabled(s);
    // A factor that ES 1.1 lacks cannot be sent, so blending is switched off altogether: the
    // geometry is drawn opaque, with a warning, instead of being blended with whatever factors
    // were set before.
    if (blending && IsUnsupportedES11DestinationFactor(s.dstBlend))
    {
        WarningString("Blend mode not supported by OpenGLES! Check destination factor");
        blending = false;
    }
    if (blending && IsUnsupportedES11SourceFactor(s.srcBlend))
    {
        WarningString("Blend mode not supported by OpenGLES! Check source factor");
        blending = false;
    }
    // ES 1.1 blends alpha with the colour factors; the alpha ones are only remembered.
    if (blending && GLESState::TakeBlendFactors(m_State, *state))
        GLES().BlendFunc(state->src, state->dst);
    // Runs for the opaque case too, since this is where blending left on by an earlier state gets
    // switched off.
    GLESState::ApplyBlendEnabled(GLES(), m_State, blending);

    int alphaTest = s.alphaTest;
    // Alpha testing is costly on PowerVR because it defeats the early removal of hidden pixels.
    // With a reference of 0.01 or less the test would reject only nearly invisible pixels, so it
    // is dropped: at 0.01 it is off, at 0.02 it stays on.
    if (GetDeviceCapabilities().isPowerVR && alphaTest == kFuncGreater && alphaRef <= 0.01f)
        alphaTest = kFuncDisabled;
    // Function and reference travel in one GL call, so a change of either sends both. The function
    // compared and stored is the adjusted one from above, not the one in the state record.
    if (alphaTest != m_State.alphaFunc || alphaRef != m_State.alphaRef)
    {
        if (alphaTest != kFuncDisabled)
        {
            GLES().AlphaFunc(state->alphaFunc, alphaRef);
            GLES().Enable(GL_ALPHA_TEST);
        }
        else
            GLES().Disable(GL_ALPHA_TEST);
        m_State.alphaFunc = alphaTest;
        // Stored even when the test is off: the early return at the top compares it, and would
        // otherwise fail at each repeated bind with this reference.
        m_State.alphaRef = alphaRef;
    }
}

// The blend setter's null rule holds here as well: null is remembered, and the GL depth state
// stays as it was.
void GfxDeviceGLES::SetDepthState(const DeviceDepthState* handle)
{
    const DeviceDepthStateGLES* state = static_cast<const DeviceDepthStateGLES*>(handle);
    if (state == m_State.currentDepth)
        return;
    m_State.currentDepth = state;
    if (state == nullptr)
        return;
    const GfxDepthState& s = state->sourceState;
    GLESState::ApplyDepthTest(GLES(), m_State, s.depthFunc, s.depthFunc != kFuncDisabled, state->func);
    GLESState::ApplyDepthWrite(GLES(), m_State, s.depthWrite ? 1 : 0);
}

// The reference value is not part of the record, so the same record with another reference has to
// pass the early return and be sent again.
void GfxDeviceGLES::SetStencilState(const DeviceStencilState* handle, int stencilRef)
{
    const DeviceStencilStateGLES* state = static_cast<const DeviceStencilStateGLES*>(handle);
    if (state == m_State.currentStencil && stencilRef == m_State.currentStencilRef)
        return;
    m_State.currentStencil = state;
    if (state == nullptr)
        return;
    const GfxStencilState& s = state->sourceState;
    GLESState::ApplyStencilEnabled(GLES(), s.stencilEnable);
    // ES 1.1 has no separate stencil state for back faces, so the record's front values serve both
    // sides.
    GLES().StencilFunc(state->funcFront, stencilRef, s.readMask);
    GLES().StencilOp(state->opsFront[0], state->opsFront[1], state->opsFront[2]);
    GLES().StencilMask(s.writeMask);
    m_State.currentStencilRef = stencilRef;
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* handle)
{
    const DeviceRasterStateGLES* state = static_cast<const DeviceRasterStateGLES*>(handle);
    if (state == m_State.currentRaster)
        return;
    m_State.currentRaster = state;
    if (state == nullptr)
        return;
    GLESState::ApplyRaster(GLES(), m_State, state->sourceState);
}

// Winding depends on two flags, the mirrored world matrix and the user's own backface setting, so
// it is worked out from both whenever one of them changes.
void GfxDeviceGLES::ApplyFrontFace()
{
    GLESState::ApplyFrontFace(GLES(), m_State.mirrored, m_State.userBackface);
}

// ---- Matrices -------------------------------------------------------------------------------------------
void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    GLES().MatrixMode(GL_MODELVIEW);
    GLES().LoadMatrixf(matrix.GetPtr());
    // GL now holds the view matrix alone, which equals view times an identity world. The view
    // therefore has to be set before the world matrix: setting it afterwards discards the world
    // matrix.
    m_State.worldMatrix.SetIdentity();
    m_State.viewMatrix = matrix;
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    // The product starts from the stored view matrix each time, so successive world matrices
    // replace one another and do not accumulate.
    m_State.worldMatrix = matrix;
    Matrix4x4f worldView;
    MultiplyMatrices4x4(&m_State.viewMatrix, &matrix, &worldView);
    // The model-view mode is always current outside the calls that switch it.
    GLES().LoadMatrixf(worldView.GetPtr());
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.projectionMatrix = matrix;
    GLES().MatrixMode(GL_PROJECTION);
    GLES().LoadMatrixf(matrix.GetPtr());
    // SetWorldMatrix loads its matrix without choosing a mode; left in projection mode, GL would
    // let it overwrite the projection.
    GLES().MatrixMode(GL_MODELVIEW);
}

// Reads the matrix back from GL instead of multiplying the stored copies, so it gives what GL
// really holds, at the price of a query.
void GfxDeviceGLES::GetWorldViewMatrix(Matrix4x4f& outMatrix) const
{
    GLES().GetFloatv(GL_MODELVIEW_MATRIX, outMatrix.GetPtr());
}

// Mode 0 leaves normals alone, 1 rescales them, which is enough for unit normals under a uniform
// scale, and any other value normalizes each one in full, which also copes with non-uniform scale
// at a higher cost.
void GfxDeviceGLES::SetNormalizationBackface(int mode, bool backface)
{
    if (mode != m_State.normalization)
    {
        if (mode == 0)
        {
            GLES().Disable(GL_NORMALIZE);
            GLES().Disable(GL_RESCALE_NORMAL);
        }
        else if (mode == 1)
        {
            GLES().Disable(GL_NORMALIZE);
            GLES().Enable(GL_RESCALE_NORMAL);
        }
        else
        {
            GLES().Enable(GL_NORMALIZE);
            GLES().Disable(GL_RESCALE_NORMAL);
        }
        m_State.normalization = mode;
    }
    // A mirroring transform reverses the winding of triangles on screen; unless the front face is
    // reversed with it, culling would remove the wrong side.
    if (m_State.mirrored != backface)
    {
        m_State.mirrored = backface;
        ApplyFrontFace();
    }
}

// ---- Fixed function --------------------------------------------------------------------------------------
void GfxDeviceGLES::SetFFLighting(bool on, bool, int colorMaterial)
{
    const int lighting = on ? 1 : 0;
    if (lighting != m_State.lightingEnabled)
    {
        if (on)
            GLES().Enable(GL_LIGHTING);
        else
            GLES().Disable(GL_LIGHTING);
        m_State.lightingEnabled = lighting;
    }
    if (colorMaterial == m_State.colorMaterial)
        return;
    if (colorMaterial == 0)
    {
        // While colour material was on, GL overwrote ambient and diffuse with vertex colours. The
        // caches are spoilt so that the next SetMaterial sends both again.
        GLES().Disable(GL_COLOR_MATERIAL);
        SetFloat4(m_State.matAmbient, -1.0f);
        SetFloat4(m_State.matDiffuse, -1.0f);
    }
    else
    {
        // ES 1.1 can only track ambient and diffuse together, which is mode 2. Other non-zero
        // modes get that same tracking and a warning, repeated only when the mode changes.
        if (colorMaterial != 2)
            WarningString("Unsupported color material mode (only AmbientAndDiffuse is supported by OpenGLES)!");
        GLES().Enable(GL_COLOR_MATERIAL);
    }
    m_State.colorMaterial = colorMaterial;
}

void GfxDeviceGLES::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                const float emissive[4], float shininess)
{
    // Sends a colour with its alpha forced to 1 and caches what was sent, not what was passed:
    // {0.2, 0.2, 0.2, 0} and {0.2, 0.2, 0.2, 0.5} both become {0.2, 0.2, 0.2, 1}, and the second
    // one sends nothing.
    const auto sendOpaque = [](float* cache, const float* value, GLenum pname) {
        const float sent[4] = {value[0], value[1], value[2], 1.0f};
        if (SameFloat4(cache, sent))
            return;
        GLES().Materialfv(GL_FRONT_AND_BACK, pname, sent);
        std::memcpy(cache, sent, sizeof(sent));
    };
    sendOpaque(m_State.matAmbient, ambient, GL_AMBIENT);
    // Diffuse keeps its own alpha, because GL takes the alpha of a lit vertex from the diffuse
    // material.
    if (!SameFloat4(m_State.matDiffuse, diffuse))
    {
        GLES().Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        std::memcpy(m_State.matDiffuse, diffuse, 4 * sizeof(float));
    }
    sendOpaque(m_State.matSpecular, specular, GL_SPECULAR);
    sendOpaque(m_State.matEmission, emissive, GL_EMISSION);
    if (shininess != m_State.matShininess)
    {
        // Maps 0..1 to GL's exponent range of 0..128: 0.5 gives 64, and 1.7 is clamped and gives
        // 128. The cache keeps the unclamped value, since that is what the next call is compared
        // with.
        const float clamped = shininess < 0.0f ? 0.0f : std::min(shininess, 1.0f);
        GLES().Materialf(GL_FRONT_AND_BACK, GL_SHININESS, clamped * 128.0f);
        m_State.matShininess = shininess;
    }
    // Colour material overwrites what it tracks in GL: those caches are not true.
    if (m_State.colorMaterial == 0 || m_State.colorMaterial == 2)
    {
        SetFloat4(m_State.matAmbient, -1.0f);
        SetFloat4(m_State.matDiffuse, -1.0f);
    }
    else if (m_State.colorMaterial == 1)
        SetFloat4(m_State.matEmission, -1.0f);
}

void GfxDeviceGLES::SetColor(const float color[4])
{
    if (SameFloat4(m_State.color, color))
        return;
    GLES().Color4f(color[0], color[1], color[2], color[3]);
    std::memcpy(m_State.color, color, sizeof(m_State.color));
    ImmediateColor(color[0], color[1], color[2], color[3]);
}

// ---- Texture combiners -------------------------------------------------------------------------------
TextureCombinersHandle* GfxDeviceGLES::CreateTextureCombiners(int count, const TextureEnvironmentRecord* texEnvs,
                                                              const Prismoda::PropertySheet* props)
{
    // A null result tells the caller that this device cannot run the combiners: here because they
    // need more stages than there are units.
    if (count > GetDeviceCapabilities().maxTexUnits)
        return nullptr;
    // The interpolate form keeps bits 8-12 for its third argument: a function
    // byte that also sets bit 13 or 14 names no function ES 1.1 has.
    for (int unit = 0; texEnvs != nullptr && unit < count; ++unit)
    {
        const std::uint32_t color = texEnvs[unit].colorCombiner;
        // Bit 15 marks the interpolate form. 0x8100 passes, 0xA100 is refused because bit 13 is
        // set as well, and 0x2100 passes since it is not an interpolate word.
        if ((color & 0x8000u) != 0 && (color & 0x6000u) != 0)
            return nullptr;
        // A stage whose texture is of a dimension this device cannot sample.
        int dimension = -1, texGen = -1;
        Prismoda::PropertySheet::GetTexEnvInfo(props, texEnvs[unit].texture, dimension, texGen);
        // A dimension still at -1 after the lookup is unknown and is let through.
        if (dimension != -1 && !Prismoda::TexEnv::IsDimensionSupported(dimension))
            return nullptr;
    }
    TextureCombinersGLES* combiners = new TextureCombinersGLES();
    combiners->texEnvCount = count;
    combiners->texEnvs = texEnvs;
    return combiners;
}

// GL's texture calls act on the active unit, so switches go through here to keep the cached number
// true. The range is not checked: callers pass a valid unit.
void GfxDeviceGLES::SetActiveUnit(int unit)
{
    if (m_State.activeUnit == unit)
        return;
    GLES().ActiveTexture(GLenum(GL_TEXTURE0 + unit));
    m_State.activeUnit = unit;
}

void GfxDeviceGLES::SwitchOffUnitsFrom(int first)
{
    for (int unit = std::max(first, 0); unit < MaxTexUnits(); ++unit)
    {
        TextureUnitStateGLES& state = m_State.units[unit];
        // Units already off cost no GL call, and the active unit is not moved for them.
        if (!state.enabled)
            continue;
        SetActiveUnit(unit);
        GLES().Disable(GL_TEXTURE_2D);
        // The texture name stays in the state, but SetTexture skips a bind only for an enabled
        // unit, so the same texture is switched on again properly later.
        state.enabled = false;
        // A unit that is off needs no generated coordinates. For unit 2 this clears bit value 4 in
        // both masks; SetTexture puts the bit back from the unit's flags.
        m_State.texGenPositionMask &= ~(1u << unit);
        m_State.texGenNormalMask &= ~(1u << unit);
    }
}

void GfxDeviceGLES::SetTextureCombiners(TextureCombinersHandle* combiners, const Prismoda::PropertySheet* props)
{
    // Equal pointers do not prove equal contents: the values in the property sheet may have
    // changed. So the shortcut is taken only within the vertex-lit loop.
    if (m_InsideVertexLitLoop && combiners == m_State.lastCombiners && props == m_State.lastCombinerProps)
        return;
    m_State.lastCombiners = combiners;
    m_State.lastCombinerProps = props;
    const int count = combiners != nullptr ? combiners->texEnvCount : 0;
    const TextureEnvironmentRecord* texEnvs =
        combiners != nullptr ? static_cast<TextureCombinersGLES*>(combiners)->texEnvs : nullptr;
    for (int unit = 0; unit < MaxTexUnits(); ++unit)
    {
        // With a count of 2 on four units, units 0 and 1 are set up, and at 2 this switches off 2
        // and 3 and ends the loop. A null handle has count 0, so all the units go off.
        if (unit >= count)
        {
            SwitchOffUnitsFrom(unit);
            break;
        }
        if (texEnvs == nullptr)
            continue;
        const TextureEnvironmentRecord& texEnv = texEnvs[unit];
        Prismoda::TexEnvData record;
        Prismoda::TexEnv::PrepareData(Prismoda::GetTexEnvForBinding(texEnv, props), texEnv.texture, props, record);
        Prismoda::TexEnv::ApplyToUnit(unit, unit, record);
        if (texEnv.hasConstantColor)
        {
            const Vector4f constant = texEnv.constantColor.Get(props);
            GLES().TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, &constant.x);
        }
        ApplyTextureCombinerWords(unit, texEnv.colorCombiner, texEnv.alphaCombiner);
    }
    SetActiveUnit(0);
}

// For when the same pointers no longer stand for the same settings: after it, even the vertex-lit
// loop applies the next handle in full.
void GfxDeviceGLES::ResetCombinerCache()
{
    m_State.lastCombiners = nullptr;
    m_State.lastCombinerProps = nullptr;
}

void GfxDeviceGLES::ApplyTextureCombinerWords(int unit, std::uint32_t colorWord, std::uint32_t alphaWord)
{
    if (unit < 0 || unit >= kMaxTexUnitsGLES)
        return;
    SetActiveUnit(unit);
    TextureUnitStateGLES& state = m_State.units[unit];
    struct Names
    {
        GLenum combine, source[3], operand[3], scale;
    };
    static const Names kColor = {GL_COMBINE_RGB, {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB},
                                 {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB}, GL_RGB_SCALE};
    static const Names kAlpha = {GL_COMBINE_ALPHA, {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA},
                                 {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA}, GL_ALPHA_SCALE};
    // Shared by the colour and alpha halves, which differ only in their GL names. It acts on the
    // active unit, hence the SetActiveUnit call before it.
    const auto apply = [](const CombinerWord& word, const Names& names) {
        GLES().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        GLES().TexEnvi(GL_TEXTURE_ENV, names.combine, TranslateGLEnum(GLES11Tables::kCombinerFunction, word.function));
        const int sources[3] = {word.source0, word.source1, word.source2};
        const int operands[3] = {word.operand0, word.operand1, word.operand2};
        // Ordinary functions read two arguments. Only interpolation reads a third, the weight
        // between the first two, so for the others the third is left unset.
        for (int argument = 0; argument < (word.interpolate ? 3 : 2); ++argument)
        {
            GLES().TexEnvi(GL_TEXTURE_ENV, names.source[argument],
                           TranslateGLEnum(GLES11Tables::kCombinerSource, sources[argument]));
            GLES().TexEnvi(GL_TEXTURE_ENV, names.operand[argument],
                           TranslateGLEnum(GLES11Tables::kCombinerOperand, operands[argument]));
        }
        GLES().TexEnvf(GL_TEXTURE_ENV, names.scale, word.scale);
    };
    if (std::int32_t(colorWord) != state.colorCombiner)
    {
        const CombinerWord color = DecodeCombinerWord(colorWord, false);
        apply(color, kColor);
        state.colorCombiner = std::int32_t(colorWord);
        // A dot product makes the alpha too: the alpha word is only remembered.
        if (IsDotProductCombiner(color.function))
        {
            state.alphaCombiner = std::int32_t(alphaWord);
            return;
        }
    }
    if (std::int32_t(alphaWord) != state.alphaCombiner)
    {
        apply(DecodeCombinerWord(alphaWord, true), kAlpha);
        state.alphaCombiner = std::int32_t(alphaWord);
    }
}

// ---- Textures and programs ---------------------------------------------------------------------------------
void GfxDeviceGLES::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension, float bias)
{
    // The unit is both an array index and a shift count below, so a bad one has to be turned away
    // first.
    if (unit < 0 || unit >= kMaxTexUnitsGLES)
        return;
    // Comes before the early return because SetTextureParams sends its parameters right
    // afterwards: they go to the active unit's texture even when that texture was bound already.
    SetActiveUnit(unit);
    TextureUnitStateGLES& state = m_State.units[unit];
    if (state.enabled && state.texID == texture)
        return;
    GLES().Enable(GL_TEXTURE_2D);
    GLES().BindTexture(GL_TEXTURE_2D, GLuint(texture));
    state.enabled = true;
    state.texID = texture;
    const std::uint32_t bit = 1u << unit;
    // SwitchOffUnitsFrom may have cleared these bits while the unit kept its flags, so they are
    // derived anew as the unit comes on.
    m_State.texGenPositionMask = state.usesPositions ? (m_State.texGenPositionMask | bit) : (m_State.texGenPositionMask & ~bit);
    m_State.texGenNormalMask = state.usesNormals ? (m_State.texGenNormalMask | bit) : (m_State.texGenNormalMask & ~bit);
    // Infinity means leave the bias alone, and is what SetTextureParams passes.
    if (GetDeviceCapabilities().hasMipLevelBias && bias != state.bias &&
        bias != std::numeric_limits<float>::infinity())
    {
        GLES().TexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
        state.bias = bias;
    }
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, TextureDimension texDim, TextureFilterMode filter,
                                     TextureWrapMode wrap, int anisoLevel, bool hasMipMap)
{
    // GL keeps filter and wrap settings in the bound texture, so it must be bound first. It
    // remains bound on unit 0 afterwards, and the cache knows it, as the bind went through
    // SetTexture.
    SetTexture(kShaderFragment, 0, 0, texture, texDim, std::numeric_limits<float>::infinity());
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    if (caps.hasAnisoFilter)
        GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(caps.maxAnisoLevel, anisoLevel));
    const int wrapMode = TranslateGLEnum(GLESTables::kTextureWrap, wrap);
    GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    // Without mip levels there is nothing for trilinear filtering to blend between.
    if (filter == kTexFilterTrilinear && !hasMipMap)
        filter = kTexFilterBilinear;
    const int magFilter = GLESTables::TranslatePlainFilter(filter);
    GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    // A mipmapped minification filter on a texture that has no mip levels makes it incomplete for
    // GL, which then samples as if texturing were off; so such a texture gets the plain filter.
    GLES().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                         hasMipMap ? TranslateGLEnum(GLESTables::kMipFilter, filter) : magFilter);
}

// Only records the transform. BeforeDrawCall loads it, because generated coordinates also depend
// on the view and world matrices in force at the draw.
void GfxDeviceGLES::SetTextureTransform(int unit, TextureDimension, int texGen, bool identity, const float* matrix)
{
    if (unit < 0 || unit >= kMaxTexUnitsGLES)
        return;
    TextureUnitStateGLES& state = m_State.units[unit];
    state.texGen = texGen;
    state.identityMatrix = identity || matrix == nullptr;
    if (state.identityMatrix)
        state.matrix.SetIdentity();
    else
        state.matrix = Matrix4x4f(matrix);
    // Modes 2 and 3 feed vertex positions in as texture coordinates and mode 1 feeds normals; the
    // masks gather this with one bit per unit, unit 3 being bit value 8.
    state.usesPositions = texGen == 2 || texGen == 3;
    state.usesNormals = texGen == 1;
    const std::uint32_t bit = 1u << unit;
    m_State.texGenPositionMask = state.usesPositions ? (m_State.texGenPositionMask | bit) : (m_State.texGenPositionMask & ~bit);
    m_State.texGenNormalMask = state.usesNormals ? (m_State.texGenNormalMask | bit) : (m_State.texGenNormalMask & ~bit);
}

// This device has fixed function only, so empty slots are the normal case and only a real program
// is reported.
void GfxDeviceGLES::SetShaders(GpuProgram* programs[kShaderTypeCount], const GpuProgramParameters*[kShaderTypeCount],
                               const Prismoda::PropertySheet*)
{
    if (programs == nullptr)
        return;
    if (programs[kShaderVertex] != nullptr || programs[kShaderFragment] != nullptr)
        ErrorString("Shaders are not supported by OpenGLES!");
}

void GfxDeviceGLES::DestroySubProgram(Prismoda::SubProgram* subprogram) { delete subprogram; }

// A unit keeps its mode after being switched off, so the enabled flag has to be tested too. A unit
// out of range needs nothing.
bool GfxDeviceGLES::IsPositionRequiredForTexGenUnit(int unit) const
{
    if (unit < 0 || unit >= kMaxTexUnitsGLES)
        return false;
    const TextureUnitStateGLES& state = m_State.units[unit];
    return state.enabled && (state.texGen == 2 || state.texGen == 3);
}

bool GfxDeviceGLES::IsNormalRequiredForTexGenUnit(int unit) const
{
    if (unit < 0 || unit >= kMaxTexUnitsGLES)
        return false;
    const TextureUnitStateGLES& state = m_State.units[unit];
    return state.enabled && state.texGen == 1;
}

// ---- Lights and fog -------------------------------------------------------------------------------------------
void GfxDeviceGLES::DisableLights(int startLight)
{
    static const float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const int end = std::min(GetDeviceCapabilities().maxLights, kMaxLightsGLES);
    for (int light = std::max(startLight, 0); light < end; ++light)
    {
        // Only a light known to be off is skipped; any other recorded value leads to the GL calls.
        if (m_State.lights[light].enabled == 0)
            continue;
        const GLenum name = GLenum(GL_LIGHT0 + light);
        GLES().Lightfv(name, GL_DIFFUSE, kBlack);
        GLES().Disable(name);
        m_State.lights[light].enabled = 0;
    }
}

void GfxDeviceGLES::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light >= kMaxLightsGLES)
        return;
    LightStateGLES& state = m_State.lights[light];
    const GLenum name = GLenum(GL_LIGHT0 + light);
    if (state.enabled != 1)
    {
        GLES().Enable(name);
        state.enabled = 1;
    }
    const Vector4f& p = data.position;
    // GL lights shine from a directional light's position; the engine gives the direction it shines in.
    const bool directional = p.w == 0.0f;
    // 0 - x, not -x: no negative zeros reach GL.
    const float position[4] = {directional ? 0.0f - p.x : p.x, directional ? 0.0f - p.y : p.y,
                               directional ? 0.0f - p.z : p.z, p.w};
    // GL transforms the position by the model-view matrix current at this call and stores the
    // result, so that matrix decides which space the light is given in. Example: a light shining
    // along (0, -1, 0) is sent as (0, 1, 0, 0), a source straight above.
    GLES().Lightfv(name, GL_POSITION, position);
    // An angle of -1 marks a light that is not a spot, for which a direction means nothing.
    if (data.spotAngle != -1.0f)
        GLES().Lightfv(name, GL_SPOT_DIRECTION, &data.spotDirection.x);
    GLES().Lightfv(name, GL_DIFFUSE, &data.color.r);
    GLES().Lightfv(name, GL_SPECULAR, &data.color.r);
    static const float kNoAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Ambient light comes once from the light model, through SetAmbient; a share per light would
    // add to it.
    GLES().Lightfv(name, GL_AMBIENT, kNoAmbient);
    // Brightness falls as 1 / (1 + q * d * d): with q = 0.25 at distance 2 that is one half.
    if (data.quadAtten != state.quadAtten)
    {
        GLES().Lightf(name, GL_CONSTANT_ATTENUATION, 1.0f);
        GLES().Lightf(name, GL_QUADRATIC_ATTENUATION, data.quadAtten);
        state.quadAtten = data.quadAtten;
    }
    if (data.spotAngle != state.spotAngle)
    {
        if (data.spotAngle == -1.0f)
            GLES().Lightf(name, GL_SPOT_CUTOFF, 180.0f);
        else
        {
            // GL measures the cutoff from the axis, so the full cone angle is halved. The exponent
            // softens narrow cones more: 60 degrees gives cutoff 30 and exponent 12, and 170
            // degrees gives 85 and 1.
            GLES().Lightf(name, GL_SPOT_CUTOFF, data.spotAngle * 0.5f);
            GLES().Lightf(name, GL_SPOT_EXPONENT, 18.0f - data.spotAngle * 0.1f);
        }
        state.spotAngle = data.spotAngle;
    }
}

void GfxDeviceGLES::SetAmbient(const float ambient[4])
{
    if (SameFloat4(m_State.ambient, ambient))
        return;
    GLES().LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    std::memcpy(m_State.ambient, ambient, sizeof(m_State.ambient));
}

void GfxDeviceGLES::EnableFog(const GfxFogParams& fog)
{
    // DisableFog leaves kFogDisabled in the cache, so the next real mode differs from it and fog
    // is enabled again here. The other values are compared one by one and sent only when changed.
    if (fog.mode != m_FogParams.mode)
    {
        GLES().Fogx(GL_FOG_MODE, TranslateGLEnum(GLES11Tables::kFogMode, fog.mode));
        GLES().Enable(GL_FOG);
        m_FogParams.mode = fog.mode;
    }
    if (fog.start != m_FogParams.start)
    {
        GLES().Fogf(GL_FOG_START, fog.start);
        m_FogParams.start = fog.start;
    }
    if (fog.end != m_FogParams.end)
    {
        GLES().Fogf(GL_FOG_END, fog.end);
        m_FogParams.end = fog.end;
    }
    if (fog.density != m_FogParams.density)
    {
        GLES().Fogf(GL_FOG_DENSITY, fog.density);
        m_FogParams.density = fog.density;
    }
    if (!SameFloat4(&fog.color.r, &m_FogParams.color.r))
    {
        GLES().Fogfv(GL_FOG_COLOR, &fog.color.r);
        m_FogParams.color = fog.color;
    }
}

void GfxDeviceGLES::DisableFog()
{
    if (m_FogParams.mode == kFogDisabled)
        return;
    GLES().Fogf(GL_FOG_DENSITY, 0.0f);
    GLES().Disable(GL_FOG);
    m_FogParams.mode = kFogDisabled;
    // Density was just sent as 0, so the cache has to say so. Start, end and colour are untouched
    // in GL and stay valid for the next EnableFog.
    m_FogParams.density = 0.0f;
}

// ---- Buffers and surfaces ---------------------------------------------------------------------------------------
VBO* GfxDeviceGLES::CreateVBO()
{
    VBO* vbo = new GLESVBO();
    // Linking puts the buffer among those that ReloadResources recreates after a new context.
    LinkVBO(*vbo);
    return vbo;
}

// Created at first use. The reference holds only until the next InvalidateState, which deletes the
// object.
DynamicVBO& GfxDeviceGLES::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = new DynamicGLESVBO();
    return *m_DynamicVBO;
}

void GfxDeviceGLES::EnsureSharedFramebuffer()
{
    // 0 means none yet. Without render-target support or the extension's entry point the name
    // stays 0, so a caller cannot count on having one.
    if (m_SharedFramebuffer == 0 && GetDeviceCapabilities().hasRenderTargets && GLES().GenFramebuffersOES != nullptr)
        GLES().GenFramebuffersOES(1, &m_SharedFramebuffer);
}

void GfxDeviceGLES::DeleteSharedFramebuffer()
{
    if (m_SharedFramebuffer != 0 && GLES().DeleteFramebuffersOES != nullptr)
        GLES().DeleteFramebuffersOES(1, &m_SharedFramebuffer);
    // Back to 0, so a second call deletes nothing and EnsureSharedFramebuffer can make a new one.
    m_SharedFramebuffer = 0;
}

void GfxDeviceGLES::UploadTextureCube(TextureID, const std::uint8_t*, int, int, int, int, std::uint32_t)
{
    ErrorString("Cube textures are not supported by OpenGLES!");
}

void GfxDeviceGLES::UploadTexture3D(TextureID, const std::uint8_t*, int, int, int, int, int, std::uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    const GLuint name = GLuint(texture);
    GLES().DeleteTextures(1, &name);
    // GL may hand the freed name to a new texture. A unit that still remembered it would take the
    // new one for already bound, and SetTexture would skip the bind.
    for (TextureUnitStateGLES& unit : m_State.units)
        if (unit.texID == texture)
            unit = TextureUnitStateGLES();
}

// ---- Frames and read-back ---------------------------------------------------------------------------------------
// ---- Immediate mode ---------------------------------------------------------------------------------------------
void GfxDeviceGLES::ImmediateTexCoordAll(float x, float y, float)
{
    // Immediate vertices here carry two coordinates per unit, so the third is dropped.
    const float coords[2] = {x, y};
    m_Immediate.SetTexCoordAll(coords);
}

void GfxDeviceGLES::ImmediateEnd()
{
    const auto& vertices = m_Immediate.GetVertices();
    const int count = int(vertices.size());
    if (count == 0)
        return;
    // With no array buffer bound, GL takes the pointers below as addresses in processor memory;
    // with one bound it would read them as offsets into that buffer.
    BindArrayBufferGLES(0);
    const std::uint8_t* base = reinterpret_cast<const std::uint8_t*>(vertices.data());
    const GLsizei stride = sizeof(::ImmediateVertex<2>);
    // The offsets follow the vertex layout: position at 0, normal at 12, four colour bytes at 24,
    // then 8 bytes of coordinates per unit from 28, so unit 1 starts at 36. A change to the vertex
    // type has to be matched here.
    SetClientArrayGLES(kVertexCompVertex, 3, GL_FLOAT, stride, base);
    SetClientArrayGLES(kVertexCompNormal, 3, GL_FLOAT, stride, base + 12);
    SetClientArrayGLES(kVertexCompColor, 4, GL_UNSIGNED_BYTE, stride, base + 24);
    for (int unit = 0; unit < MaxTexUnits(); ++unit)
        SetClientArrayGLES(kVertexCompTexCoord0 + unit, 2, GL_FLOAT, stride, base + 28 + 8 * unit);
    BeforeDrawCall(true);

    const GfxPrimitiveType mode = m_Immediate.GetMode();
    bool drawn = true;
    switch (mode)
    {
    case kPrimitiveTriangles: GLES().DrawArrays(GL_TRIANGLES, 0, count); break;
    case kPrimitiveTriangleStripDeprecated: GLES().DrawArrays(GL_TRIANGLE_STRIP, 0, count); break;
    // Quads become two triangles each through the index list: 10 vertices give 2 quads and 12
    // indices, and the 2 vertices left over are not drawn.
    case kPrimitiveQuads:
        // The flush threshold keeps a batch within the list's 256 quads.
        GLES().DrawElements(GL_TRIANGLES, GLsizei(std::min(count / 4, kImmediateQuadsGLES) * 6), GL_UNSIGNED_SHORT,
                            m_QuadIndices);
        break;
    case kPrimitiveLines: GLES().DrawArrays(GL_LINES, 0, count); break;
    // An unknown mode draws and counts nothing, but the clean-up below still runs, so its vertices
    // do not leak into the next batch.
    default: drawn = false; break;
    }
    if (drawn)
        m_Stats.AddDrawCall(CountImmediateTriangles(mode, count), count);
    // The arrays point into the vertices that are cleared next, so they are switched off first.
    DisableClientArraysGLES();
    m_Immediate.Clear();
}

// ---- Before each draw ---------------------------------------------------------------------------------------------
void GfxDeviceGLES::BeforeDrawCall(bool)
{
    const int units = MaxTexUnits();
    bool textureMode = false;
    // Switches to the texture matrix mode at the first load only, so a draw that needs no load
    // leaves the matrix mode alone.
    const auto loadTexture = [&textureMode](const float* matrix) {
        if (!textureMode)
        {
            GLES().MatrixMode(GL_TEXTURE);
            textureMode = true;
        }
        if (matrix == nullptr)
            GLES().LoadIdentity();
        else
            GLES().LoadMatrixf(matrix);
    };
    for (int unit = 0; unit < units; ++unit)
    {
        TextureUnitStateGLES& state = m_State.units[unit];
        if (!state.enabled)
            continue;
        // Each unit has its own texture matrix, and a load goes to that of the active unit.
        SetActiveUnit(unit);
        switch (state.texGen)
        {
        case 4:
        case 5:
            loadTexture(nullptr);
            state.glHoldsIdentity = true;
            WarningString("TexGen cube modes are not supported by OpenGLES!");
            break;
        // Positions arrive as coordinates in object space; world, then view, takes them to eye
        // space, and the unit's own matrix is applied last.
        case 3:
        {
            Matrix4x4f worldView, result;
            MultiplyMatrices4x4(&m_State.viewMatrix, &m_State.worldMatrix, &worldView);
            MultiplyMatrices4x4(&state.matrix, &worldView, &result);
            loadTexture(result.GetPtr());
            state.glHoldsIdentity = false;
            break;
        }
        // Sphere mapping: normals arrive as coordinates, are turned into eye space, and their x
        // and y are mapped from -1..1 to 0..1. An eye normal of (1, 0, 0) gives (1, 0.5).
        case 1:
        {
            Matrix4x4f rotation;
            MultiplyMatrices4x4(&m_State.viewMatrix, &m_State.worldMatrix, &rotation);
            // A normal is a direction, so the translation must not shift it.
            rotation.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
            const Vector3f axis = rotation.GetAxisX();
            // Dividing by the length of the X axis takes out a uniform scale along with the
            // halving: under a scale of 2 the factor is 0.25, and a turned normal of length 2
            // comes out at 0.5.
            const float s = 0.5f / std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
            Matrix4x4f sphere;
            sphere.SetZero();
            sphere[0] = s;
            sphere[5] = s;
            sphere[12] = 0.5f;
            sphere[13] = 0.5f;
            sphere[15] = 1.0f;
            Matrix4x4f sphereRotation, result;
            MultiplyMatrices4x4(&sphere, &rotation, &sphereRotation);
            MultiplyMatrices4x4(&state.matrix, &sphereRotation, &result);
            loadTexture(result.GetPtr());
            state.glHoldsIdentity = false;
            break;
        }
        default:
            // Modes 0 and 2: the unit's own matrix, skipped when GL holds the identity already.
            if (state.identityMatrix && state.glHoldsIdentity)
                break;
            // GL's contents are remembered only as being the identity or not, so any other matrix
            // is loaded again at each draw.
            loadTexture(state.identityMatrix ? nullptr : state.matrix.GetPtr());
            state.glHoldsIdentity = state.identityMatrix;
            break;
        }
    }
    // Only a texture-matrix load leaves another matrix mode current.
    if (textureMode)
        GLES().MatrixMode(GL_MODELVIEW);
}

// ---- Resources ----------------------------------------------------------------------------------------------------
void GfxDeviceGLES::ReloadResources()
{
    // The list is a ring with m_VBOList as its head, so the walk ends on coming back to it, and an
    // empty list runs no steps.
    for (ListNode<VBO>* node = m_VBOList.GetNext(); node != &m_VBOList; node = node->GetNext())
        node->GetData()->Recreate();
    // Told of the new context before InvalidateState, further down, deletes it.
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->Recreate();
    // A reload follows a new context: the old names died with the old one
    // (deleting them now could delete live objects of the new context).
    m_SharedFramebuffer = 0;
    // The new context may have another main framebuffer, so the next LearnMainFramebuffer has to
    // ask again.
    m_MainFramebuffer = -1;
    // Last, since the cache still describes the old context and its setters would skip calls the
    // new one needs.
    InvalidateState();
}

// ---- Module functions -----------------------------------------------------------------------------------------------
void CountDrawGLES(int triangles, int vertices, std::uint64_t startTicks)
{
    GfxDeviceStats& stats = GetGfxDevice().GetStats();
    stats.AddDrawCall(triangles, vertices);
    // The ticks are taken as nanoseconds and added up in seconds: 2,000,000 ticks add 0.002. The
    // start must come from GetAbsoluteTime too.
    stats.counters.drawCallTime += float(double(GetAbsoluteTime() - startTicks) * 1e-9);
}

GfxDeviceGLES* CreateGfxDeviceGLES(GfxDisplay& display, float physicalMemoryMB)
{
    // Must come first: the constructor runs InvalidateState, which already reads the number of
    // texture units from the capabilities.
    InitGLESCaps(physicalMemoryMB);
    return new GfxDeviceGLES(display);
}

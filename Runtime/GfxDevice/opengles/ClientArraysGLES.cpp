/*
 * Turns a pass's channel bindings into GL client-array calls and leaves out those that would
 * repeat what gState already records. SetupVertexChannelsGLES walks the targets and sends each
 * wanted one to SetClientArrayGLES and each enabled but unwanted one to DisableArray.
 * BindArrayBufferGLES has to come before the pointers, because GL ties a pointer to the buffer
 * bound when it is given. The record stays true only while these arrays are changed through the
 * functions here; ResetClientArraysGLES brings GL and the record back in line.
 */
#include "Runtime/GfxDevice/opengles/ClientArraysGLES.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// The unit glClientActiveTexture last chose is clientActiveUnit (-1
// unknown); arrayBuffer ~0 is unknown; an array's record is only true while
// it is enabled.
ClientArrayState gState;
// A reference into gState, not a second mask: assigning a whole ClientArrayState to gState changes
// this value too.
std::uint32_t& gEnabledArrays = gState.enabled;

GLenum ArrayOfTarget(int target)
{
    switch (target)
    {
    case kVertexCompVertex: return GL_VERTEX_ARRAY;
    case kVertexCompColor: return GL_COLOR_ARRAY;
    case kVertexCompNormal: return GL_NORMAL_ARRAY;
    default: return GL_TEXTURE_COORD_ARRAY;
    }
}

// Targets below the first unit (position, colour, normal) give a negative unit and return at once,
// since their arrays belong to no unit. Target 7 gives 7 - 5 = unit 2.
void ChooseClientUnit(int target)
{
    const int unit = target - kVertexCompTexCoord0;
    if (unit < 0 || unit == gState.clientActiveUnit)
        return;
    GLES().ClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
    gState.clientActiveUnit = unit;
}

void DisableArray(int target)
{
    // GL keeps one texture-coordinate array per client unit, so the unit must be chosen before the
    // disable or another unit's array would be switched off.
    ChooseClientUnit(target);
    GLES().DisableClientState(ArrayOfTarget(target));
    gEnabledArrays &= ~ClientArrayBit(target);
}

// ES 1.1 has at least two units; units 2 to 7 only where the GL has them.
int TexUnitCount()
{
    return std::max(2, std::min(GetDeviceCapabilities().maxTexUnits, kMaxTexUnitsGLES));
}

// The source each target reads: position, colour, normal, then the units.
struct TargetSource
{
    int target;
    ShaderChannel channel;
};
} // namespace

void BindArrayBufferGLES(GLuint buffer)
{
    if (gState.arrayBuffer == buffer)
        return;
    GLES().BindBuffer(GL_ARRAY_BUFFER, buffer);
    gState.arrayBuffer = buffer;
}

void SetClientArrayGLES(int target, GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    // A match needs the same buffer as well as the same pointer: offset 12 in one buffer and
    // offset 12 in another are different data. A disabled array's record is not compared, so
    // enabling it always sets the pointer again.
    ClientArrayState::Array& array = gState.arrays[target];
    const bool enabled = (gEnabledArrays & ClientArrayBit(target)) != 0;
    if (enabled && array.buffer == gState.arrayBuffer && array.size == size && array.type == type &&
        array.stride == stride && array.pointer == pointer)
        return;
    ChooseClientUnit(target);
    if (!enabled)
    {
        GLES().EnableClientState(ArrayOfTarget(target));
        gEnabledArrays |= ClientArrayBit(target);
    }
    // The record takes the buffer bound now, which is the one GL attaches to the pointer call
    // below. The size is kept for normals too, though glNormalPointer takes none.
    array = {gState.arrayBuffer, size, type, stride, pointer};
    switch (target)
    {
    case kVertexCompVertex: GLES().VertexPointer(size, type, stride, pointer); break;
    case kVertexCompColor: GLES().ColorPointer(size, type, stride, pointer); break;
    case kVertexCompNormal: GLES().NormalPointer(type, stride, pointer); break;
    default: GLES().TexCoordPointer(size, type, stride, pointer); break;
    }
}

void SetupVertexChannelsGLES(const ChannelAssigns& channels, const ClientChannelArrays& arrays, std::uint32_t missing)
{
    std::uint32_t wanted = channels.GetTargetMap();
    // A missing tangent removes nothing: no fixed-function input reads it.
    const TargetSource removable[] = {{kVertexCompVertex, kShaderChannelVertex},
                                      {kVertexCompColor, kShaderChannelColor},
                                      {kVertexCompNormal, kShaderChannelNormal},
                                      {kVertexCompTexCoord0, kShaderChannelTexCoord0},
                                      {kVertexCompTexCoord0 + 1, kShaderChannelTexCoord1}};
    for (const TargetSource& entry : removable)
        if (missing & (1u << entry.channel))
            wanted &= ~ClientArrayBit(entry.target);

    const int unitCount = TexUnitCount();
    // With 2 units the last target is 5 + 2 - 1 = 6. Targets of units beyond the count are never
    // touched, so the GL gets no unit number it lacks.
    const int lastTarget = kVertexCompTexCoord0 + unitCount - 1;
    for (int target = kVertexCompVertex; target <= lastTarget; ++target)
    {
        if (target == kVertexCompTexCoord)
            continue;
        const std::uint32_t bit = ClientArrayBit(target);
        const ShaderChannel source = channels.GetSourceForTarget(VertexComponent(target));
        // The source is tested before it is used as an index into the arrays. A target that fails
        // either test is disabled if an earlier draw left it on, or GL would go on reading that
        // draw's pointer.
        if ((wanted & bit) != 0 && source != kShaderChannelNone)
            SetClientArrayGLES(target, arrays.componentCounts[source], arrays.types[source], arrays.strides[source],
                               arrays.pointers[source]);
        else if (gEnabledArrays & bit)
            DisableArray(target);
    }

    // Texture generation reads positions or normals as coordinates; the
    // texture matrix turns them into the generated ones.
    if (!IsGfxDevice())
        return;
    const GfxDevice& device = GetGfxDevice();
    const std::uint32_t sources = channels.GetSourceMap();
    const bool positions = device.IsPositionRequiredForTexGen() && (sources & (1u << kShaderChannelVertex)) &&
                           (missing & (1u << kShaderChannelVertex)) == 0;
    const bool normals = device.IsNormalRequiredForTexGen() && (sources & (1u << kShaderChannelNormal)) &&
                         (missing & (1u << kShaderChannelNormal)) == 0;
    if (!positions && !normals)
        return;
    // Runs after the loop above, so generated coordinates replace whatever that loop set for the
    // unit. When a unit asks for both, positions win.
    for (int unit = 0; unit < unitCount; ++unit)
    {
        ShaderChannel channel = kShaderChannelNone;
        if (positions && device.IsPositionRequiredForTexGenUnit(unit))
            channel = kShaderChannelVertex;
        else if (normals && device.IsNormalRequiredForTexGenUnit(unit))
            channel = kShaderChannelNormal;
        if (channel != kShaderChannelNone)
            SetClientArrayGLES(kVertexCompTexCoord0 + unit, 3, arrays.types[channel], arrays.strides[channel],
                               arrays.pointers[channel]);
    }
}

void DisableClientArraysGLES()
{
    for (int target = kVertexCompVertex; target < kVertexCompCount; ++target)
        if (gEnabledArrays & ClientArrayBit(target))
            DisableArray(target);
    gEnabledArrays = 0;
}

void ResetClientArraysGLES()
{
    // GL is called directly here, past the mask and the remembered unit, because neither can be
    // relied on at a reset.
    GLES().DisableClientState(GL_VERTEX_ARRAY);
    GLES().DisableClientState(GL_COLOR_ARRAY);
    GLES().DisableClientState(GL_NORMAL_ARRAY);
    for (int unit = 0; unit < TexUnitCount(); ++unit)
    {
        GLES().ClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
        GLES().DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    GLES().ClientActiveTexture(GL_TEXTURE0);
    ForgetClientArraysGLES();
    // Forgetting sets the unit to -1; unit 0 was chosen just above, so it is recorded again to
    // spare the next call.
    gState.clientActiveUnit = 0;
}

std::uint32_t GetClientArrayMaskGLES() { return gEnabledArrays; }

ClientArrayState SaveClientArraysGLES() { return gState; }

void RestoreClientArraysGLES(const ClientArrayState& state)
{
    // Both values are taken from the current state before the assignment overwrites them, because
    // GL's own binding and unit did not go back with the arrays.
    const GLuint arrayBuffer = gState.arrayBuffer;
    const int clientActiveUnit = gState.clientActiveUnit;
    gState = state;
    gState.arrayBuffer = arrayBuffer;
    gState.clientActiveUnit = clientActiveUnit;
}

void ForgetArrayBufferGLES(GLuint buffer)
{
    if (buffer == 0)
        return;
    // Deleting the bound buffer makes GL bind 0, and the record follows without a call.
    if (gState.arrayBuffer == buffer)
        gState.arrayBuffer = 0;
    // No real array has size -1, so the next SetClientArrayGLES cannot match and sets the pointer
    // again. This matters because GL may give the deleted name to a new buffer.
    for (ClientArrayState::Array& array : gState.arrays)
        if (array.buffer == buffer)
            array.size = -1;
}

void ForgetClientArraysGLES() { gState = ClientArrayState(); }

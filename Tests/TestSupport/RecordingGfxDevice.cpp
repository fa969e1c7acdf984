/*
 * Turns device calls into lines of text that tests can compare. Each override formats its
 * arguments with Floats and Ints and appends one line through Record. Many also run the
 * NullGfxDevice version, so the state kept there still follows the calls, while others, such as
 * Clear and SetLight, only record. The lines stand in call order and pile up until the test clears
 * the list.
 */
#include "Tests/TestSupport/RecordingGfxDevice.h"

#include <sstream>

namespace
{
// Uses the stream's default of six significant digits: 1.0f reads "1" and a third reads
// "0.333333". Expected lines must be written that way, and values that differ only beyond those
// digits look the same.
std::string Floats(const float* values, int count)
{
    std::ostringstream text;
    for (int i = 0; i < count; ++i)
        text << (i ? ", " : "") << values[i];
    return text.str();
}

// Taking long long lets enums, flags and bools share one list: true reads "1", and a 32-bit
// unsigned value with its top bit set stays positive.
std::string Ints(std::initializer_list<long long> values)
{
    std::ostringstream text;
    bool first = true;
    for (long long value : values)
    {
        text << (first ? "" : ", ") << value;
        first = false;
    }
    return text.str();
}
} // namespace

void RecordingGfxDevice::Record(const std::string& name, const std::string& arguments)
{
    // The parentheses are written even without arguments, so a bare call reads "EndFrame()".
    calls.push_back(name + "(" + arguments + ")");
}

void RecordingGfxDevice::Clear(std::uint32_t flags, const float color[4], float depth, int stencil)
{
    // Passing &depth with a count of 1 treats the single float as an array, so it is formatted
    // like the others.
    Record("Clear", Ints({flags}) + ", " + Floats(color, 4) + ", " + Floats(&depth, 1) + ", " + Ints({stencil}));
}

void RecordingGfxDevice::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    NullGfxDevice::SetBlendState(state, alphaRef);
    const GfxBlendState* s = state != nullptr ? &state->sourceState : nullptr;
    // The + binds tighter than the ?:, so alphaRef belongs to the non-null branch alone: a null
    // state reads "SetBlendState(null)" with no reference value.
    Record("SetBlendState", s == nullptr ? "null" : Ints({s->srcBlend, s->dstBlend, s->alphaTest}) + ", " + Floats(&alphaRef, 1));
}

void RecordingGfxDevice::SetRasterState(const DeviceRasterState* state)
{
    NullGfxDevice::SetRasterState(state);
    // The values come from sourceState, the description held in the device state, so the line does
    // not depend on the object's address. Only these two fields are written, and states that agree
    // in both read alike.
    Record("SetRasterState", state == nullptr ? "null" : Ints({state->sourceState.cullMode, state->sourceState.depthBias}));
}

void RecordingGfxDevice::SetDepthState(const DeviceDepthState* state)
{
    NullGfxDevice::SetDepthState(state);
    Record("SetDepthState", state == nullptr ? "null" : Ints({state->sourceState.depthWrite, state->sourceState.depthFunc}));
}

void RecordingGfxDevice::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    NullGfxDevice::SetStencilState(state, stencilRef);
    // As with the blend state, the reference value appears only when there is a state.
    Record("SetStencilState", state == nullptr ? "null" : Ints({state->sourceState.stencilEnable, stencilRef}));
}

void RecordingGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    NullGfxDevice::SetWorldMatrix(matrix);
    // The 16 floats are written in the order they lie in memory, without marking rows or columns.
    Record("SetWorldMatrix", Floats(matrix.GetPtr(), 16));
}

void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    NullGfxDevice::SetViewMatrix(matrix);
    Record("SetViewMatrix", Floats(matrix.GetPtr(), 16));
}

void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    NullGfxDevice::SetProjectionMatrix(matrix);
    Record("SetProjectionMatrix", Floats(matrix.GetPtr(), 16));
}

void RecordingGfxDevice::SetNormalizationBackface(int mode, bool backface)
{
    NullGfxDevice::SetNormalizationBackface(mode, backface);
    Record("SetNormalizationBackface", Ints({mode, backface}));
}

void RecordingGfxDevice::SetFFLighting(bool on, bool separateSpecular, int colorMaterial)
{
    // Only recorded; the NullGfxDevice version is not run. The two bools read as 1 or 0.
    Record("SetFFLighting", Ints({on, separateSpecular, colorMaterial}));
}

void RecordingGfxDevice::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                     const float emissive[4], float shininess)
{
    Record("SetMaterial", Floats(ambient, 4) + ", " + Floats(diffuse, 4) + ", " + Floats(specular, 4) + ", " +
                              Floats(emissive, 4) + ", " + Floats(&shininess, 1));
}

void RecordingGfxDevice::SetColor(const float color[4])
{
    NullGfxDevice::SetColor(color);
    Record("SetColor", Floats(color, 4));
}

void RecordingGfxDevice::SetViewport(int x, int y, int width, int height)
{
    NullGfxDevice::SetViewport(x, y, width, height);
    Record("SetViewport", Ints({x, y, width, height}));
}

void RecordingGfxDevice::SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture,
                                    TextureDimension dim, float bias)
{
    NullGfxDevice::SetTexture(shaderType, unit, samplerUnit, texture, dim, bias);
    // The bias goes through Floats because the integer list would not take a float.
    Record("SetTexture", Ints({shaderType, unit, samplerUnit, texture, dim}) + ", " + Floats(&bias, 1));
}

void RecordingGfxDevice::DisableLights(int startLight) { Record("DisableLights", Ints({startLight})); }

void RecordingGfxDevice::SetLight(int light, const GfxVertexLight& data)
{
    // Reads four floats in a row from position.x, which relies on the position's components lying
    // next to each other in memory. Of the light, only type, position and color reach the line.
    Record("SetLight", Ints({light, data.type}) + ", " + Floats(&data.position.x, 4) + ", " + Floats(data.color.GetPtr(), 4));
}

void RecordingGfxDevice::SetAmbient(const float ambient[4]) { Record("SetAmbient", Floats(ambient, 4)); }

void RecordingGfxDevice::EnableFog(const GfxFogParams& fog)
{
    NullGfxDevice::EnableFog(fog);
    Record("EnableFog", Ints({fog.mode}) + ", " + Floats(fog.color.GetPtr(), 4) + ", " + Floats(&fog.start, 1) + ", " +
                            Floats(&fog.end, 1) + ", " + Floats(&fog.density, 1));
}

void RecordingGfxDevice::DisableFog()
{
    NullGfxDevice::DisableFog();
    Record("DisableFog");
}

void RecordingGfxDevice::ImmediateEnd()
{
    // Counted before the base version runs, so the line describes the vertices as collected,
    // whatever the base then does with them.
    const int count = int(GetImmediateData().GetVertices().size());
    // An empty batch draws nothing and gets no line, but the base call below still runs to end it.
    // Four vertices would be logged as the mode followed by 4.
    if (count > 0)
        Record("ImmediateEnd", Ints({GetImmediateData().GetMode(), count}));
    NullGfxDevice::ImmediateEnd();
}

void RecordingGfxDevice::BeginFrame()
{
    NullGfxDevice::BeginFrame();
    Record("BeginFrame");
}

void RecordingGfxDevice::EndFrame()
{
    NullGfxDevice::EndFrame();
    Record("EndFrame");
}

void RecordingGfxDevice::PresentFrame() { Record("PresentFrame"); }

// CPU per GLES2VBO::DrawVBO of a static mesh whose vertex-array object is
// cached, on the counting function table (no driver work), with the GL calls
// it issues per draw.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/TestSupport/RecordingGLES20Functions.h"

namespace
{
// Builds a four-vertex, two-triangle mesh in a device VBO, draws it once outside the timing, then
// times the same draw repeated with unchanged arguments. The GL calls go to a counting table, so
// the per-draw count is the difference in callCount over the loop divided by the iterations. The
// table and the display are declared before the device and so outlive it.
void BM_DrawVBOWithCachedVertexArray(benchmark::State& state)
{
    RecordingGLES20Functions gl;
    gl.record = false;
    // The extension name has to be in the list before the device is created below.
    gl.extensions += " GL_OES_vertex_array_object";
    RecordingDisplay display;
    std::unique_ptr<GfxDeviceGLES20> device(CreateGfxDeviceGLES20(display));
    SetGfxDevice(device.get());

    std::vector<std::uint8_t> bytes(size_t(24) * 4, 0);
    VertexBufferData data;
    std::memset(&data, 0, sizeof(data));
    // One interleaved stream: 12 bytes of position, 4 of colour at offset 12 and 8 of texture
    // coordinate at offset 16 make the stride of 24.
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 1};
    data.channels[kShaderChannelTexCoord0] = {0, 16, kChannelFormatFloat, 2};
    data.streams[0].channelMask = 0x0D;
    data.streams[0].stride = 24;
    data.buffer = bytes.data();
    data.bufferSize = int(bytes.size());
    data.vertexCount = 4;
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(data);
    vbo->UpdateIndexData({indices, 6});
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4); // makes the vertex-array object

    // Read after the first draw, so the calls that set up the vertex-array object are not averaged
    // into the result.
    const long long before = gl.callCount;
    for (auto _ : state)
        vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
    state.counters["glCallsPerDraw"] = double(gl.callCount - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
    device->DeleteVBO(vbo);
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_DrawVBOWithCachedVertexArray);
} // namespace

/*
 * Draws small fixed scenes through the GfxDevice interface alone, so different devices can be
 * given the same calls. The functions set only the state their scene needs and leave the frame,
 * transforms and other state to the caller. Fog is state without geometry, so it has to be enabled
 * before the drawing it should affect.
 */
#include "Tests/TestSupport/GoldenScenes.h"

#include "Runtime/GfxDevice/GfxDevice.h"

void ClearWithScissoredPanel(GfxDevice& device)
{
    const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    const float panel[4] = {0.9f, 0.6f, 0.2f, 1.0f};
    device.Clear(kGfxClearAll, background, 1.0f, 0);
    device.SetScissorRect(8, 8, 40, 24);
    device.Clear(kGfxClearColor, panel, 1.0f, 0);
    device.DisableScissor();
}

void DrawColouredTriangleFan(GfxDevice& device)
{
    // The two triangles wind in opposite directions, so culling either side would lose one of
    // them.
    const struct
    {
        float x, y;
        float color[4];
    } vertices[] = {
        {-0.9f, -0.9f, {1.0f, 0.1f, 0.1f, 0.0f}}, {-0.1f, -0.9f, {0.1f, 1.0f, 0.1f, 0.5f}},
        {-0.5f, 0.9f, {0.1f, 0.1f, 1.0f, 1.0f}},  {0.1f, 0.9f, {1.0f, 1.0f, 0.1f, 0.2f}},
        {0.9f, 0.9f, {0.1f, 1.0f, 1.0f, 0.8f}},   {0.5f, -0.9f, {1.0f, 0.1f, 1.0f, 1.0f}},
    };
    device.ImmediateBegin(kPrimitiveTriangles);
    for (const auto& v : vertices)
    {
        // Colour and normal apply to the vertex that follows, so ImmediateVertex comes last.
        device.ImmediateColor(v.color[0], v.color[1], v.color[2], v.color[3]);
        device.ImmediateNormal(0.0f, 0.0f, 1.0f);
        device.ImmediateVertex(v.x, v.y, 0.5f);
    }
    device.ImmediateEnd();
}

void DrawTrianglesInADirectionalLight(GfxDevice& device)
{
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const float diffuse[4] = {0.9f, 0.7f, 0.3f, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    device.SetFFLighting(true, false, 0);
    device.SetMaterial(ambient, diffuse, black, black, 0.0f);
    device.SetAmbient(ambient);
    GfxVertexLight light;
    light.type = 1;
    light.position = Vector4f(0.0f, 0.0f, -1.0f, 0.0f);
    light.color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    device.SetLight(0, light);
    device.DisableLights(1);

    // All three have unit length, and their z parts are 1, 0.6 and 0, so they turn step by step
    // from the z axis.
    const float normals[3][3] = {{0.0f, 0.0f, 1.0f}, {0.8f, 0.0f, 0.6f}, {-0.6f, 0.8f, 0.0f}};
    const float positions[2][3][2] = {{{-0.9f, -0.9f}, {-0.1f, -0.9f}, {-0.5f, 0.9f}},
                                      {{0.1f, 0.9f}, {0.9f, 0.9f}, {0.5f, -0.9f}}};
    device.ImmediateBegin(kPrimitiveTriangles);
    for (const auto& triangle : positions)
        for (int i = 0; i < 3; ++i)
        {
            device.ImmediateNormal(normals[i][0], normals[i][1], normals[i][2]);
            device.ImmediateVertex(triangle[i][0], triangle[i][1], 0.5f);
        }
    device.ImmediateEnd();
}

void EnablePaleLinearFog(GfxDevice& device)
{
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBAf(0.8f, 0.8f, 0.9f, 1.0f);
    // Halfway, at 1.0, the fog factor is (1.5 - 1.0) / (1.5 - 0.5) = 0.5, an even mix of fog and
    // surface colour.
    fog.start = 0.5f;
    fog.end = 1.5f;
    device.EnableFog(fog);
}

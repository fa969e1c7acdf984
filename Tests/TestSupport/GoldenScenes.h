#pragma once
// The scenes both OpenGL ES devices draw for their goldens, on any device:
// the ES 1.1 goldens are the ES 2.0 goldens' scenes through fixed function,
// so each scene is written once and each device's test sets its own frame
// around it.

class GfxDevice;

// The background cleared whole, then an orange panel through a scissor
// rectangle at (8, 8), 40 x 24; the scissor is off again afterwards.
void ClearWithScissoredPanel(GfxDevice& device);

// A fan of two triangles over the viewport at depth 0.5, a colour and
// alpha per vertex.
void DrawColouredTriangleFan(GfxDevice& device);

// The fan's triangles lit by one white directional light shining along +z
// onto an orange material, their normals turning away from it across each
// triangle. Lighting stays on.
void DrawTrianglesInADirectionalLight(GfxDevice& device);

// Linear fog of a pale blue-grey from 0.5 to 1.5.
void EnablePaleLinearFog(GfxDevice& device);

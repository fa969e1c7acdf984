#pragma once
// The drawing core of the particle renderer: GenerateAndDraw prepares the
// particles of one renderer's system set (gathered into one world-space
// scratch buffer when descendants contribute, sorted, coloured and sized),
// derives the camera values once per draw, and writes four view-space
// vertices per particle for the camera-facing quad modes (billboard,
// stretched, horizontal, vertical) into chunks of the device's dynamic
// vertex buffer, drawn with an identity view matrix. Mesh particles share
// the preparation and go on in MeshParticles.h.
//
// Sections: the vertex; the draw's values; quads; the draw.

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class ChannelAssigns;
class ParticleBuffer;
class ParticleSystem;
class ParticleSystemRenderer;
class RenderParticleData;

// ---- The vertex ------------------------------------------------------------------------------------
// Channels 0, 1, 2, 3 and 5: position, normal, colour, first uv, tangent.
struct ParticleQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA8 color;
    Vector2f uv;
    // The same corner in the next sheet frame, the blend between the two, 0.
    Vector4f tangent;
};
static_assert(sizeof(ParticleQuadVertex) == 52, "the device's stride for channel mask 47");

enum : uint32_t { kParticleQuadChannels = 47 };

// ---- The draw's values ---------------------------------------------------------------------------
// What the draw needs of the current camera.
struct ParticleCameraValues
{
    // World units per second.
    Vector3f velocity;
    // The world width of the pixel rectangle at the far clip distance.
    float farPlaneWorldSize;
    float farClip;
    bool orthographic;
};
// The render manager's current camera; without one no size limit applies
// and the camera stands still.
ParticleCameraValues GetCurrentParticleCamera();

// The size limit: a particle at view depth z is drawn at most A z + B wide.
struct ParticleSizeLimit
{
    float slope;  // A
    float offset; // B
};
ParticleSizeLimit CalculateParticleSizeLimit(const ParticleCameraValues& camera, float maxParticleSize);

struct ParticleRenderParams
{
    Matrix4x4f viewMatrix;      // V
    Vector3f cameraVelocity;    // rotated by V
    int tilesX, tilesY;
    float numTiles, invTilesX, invTilesY;
    float sizeSlope, sizeOffset;
    Vector3f axisRight, axisUp; // R', U' (view space)
    bool hasFrames;
    float normalBend;           // f
    Vector3f baseNormal;        // N
    Matrix4x4f particleToView;  // V x P
    Matrix4x4f cameraToWorld;   // W
    float cameraVelocityScale;
    float velocityScale;
    float lengthScale;
};

// What the quads take of a renderer's settings.
struct ParticleQuadLook
{
    float maxParticleSize;
    float normalDirection;
    float cameraVelocityScale;
    float velocityScale;
    float lengthScale;
};
ParticleQuadLook GetParticleQuadLook(const ParticleSystemRenderer& renderer);

// Steps 7 to 10 of a draw: the values of one renderer's particles seen
// through view (particleMatrix places them in the world).
void CalculateParticleRenderParams(ParticleRenderParams& params, int renderMode, const Matrix4x4f& view,
                                   const Matrix4x4f& particleMatrix, const ParticleCameraValues& camera,
                                   const ParticleQuadLook& look, int tilesX, int tilesY, bool hasFrames);
void CalculateParticleRenderParams(ParticleRenderParams& params, int renderMode, const Matrix4x4f& view,
                                   const Matrix4x4f& particleMatrix, const ParticleCameraValues& camera,
                                   const ParticleSystemRenderer& renderer, int tilesX, int tilesY, bool hasFrames);

// ---- Quads ------------------------------------------------------------------------------------------------
// The quads of particles [first, last) for modes 0 to 3 (another mode
// writes nothing); out holds 4 vertices per particle.
void WriteQuads(int renderMode, const ParticleRenderParams& params, const ParticleBuffer& buffer,
                const RenderParticleData& data, uint32_t first, uint32_t last, ParticleQuadVertex* out);

// ---- The draw --------------------------------------------------------------------------------------------
// The quads of count particles in chunks of the device's dynamic vertex
// buffer, each drawn with an identity view matrix; false when a chunk could
// not be had (the rest is not drawn).
bool DrawParticleQuadsInChunks(int renderMode, const ParticleRenderParams& params, const ParticleBuffer& buffer,
                               const RenderParticleData& data, uint32_t count, const ChannelAssigns& channels);
// Draws count particles of the renderer's set (count 0 draws nothing). With
// out (a group chunk of RenderMultiple) it only writes the quads there;
// mesh particles never go there.
// False when a chunk could not be had: the rest is not drawn this frame.
bool GenerateAndDraw(ParticleSystem& system, ParticleSystemRenderer& renderer, const ChannelAssigns& channels,
                     ParticleQuadVertex* out, uint32_t count);

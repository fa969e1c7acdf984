// Sections: the camera; the draw's values; texture coordinates; quads; the draw.
#include "Runtime/Graphics/ParticleSystem/ParticleQuadGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/MeshParticles.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSort.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"

namespace
{
// Turns live particles into view-space quads of four vertices each, and draws them or writes them
// into a caller's vertex array. GenerateAndDraw leads: it takes the system's own buffer, or
// gathers a whole set into a temporary world-space copy, sorts if asked, and has sizes, colours
// and frames computed. Camera, view and look are then reduced to one ParticleRenderParams, which
// WriteQuads applies to each particle. The particle buffer and the render data are read by the
// same index, so they must stay in the same order. Mesh particles share this preparation but end
// in DrawMeshParticles.
const float kDegreesToRadians = 0.017453292f;
// Billboard corner directions such as (-1, 1, 0) have length sqrt(2); this factor brings their
// share of the normal back to unit length.
const float kHalfSqrt2 = 0.70710677f;
// Axes shorter than this are taken as degenerate and replaced by zero instead of being divided by
// their length.
const float kAxisEpsilon = 1e-5f;
// Compared with a squared speed, so the threshold is a speed of about 0.0032 units per second.
const float kStretchSquaredSpeed = 1e-5f;
} // namespace

// ---- The camera -------------------------------------------------------------------------------------
ParticleCameraValues GetCurrentParticleCamera()
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    // Without a camera the size limit must not bite: orthographic gives slope 0, and the infinite
    // plane size gives an infinite offset, so the smaller of size and limit is the size itself.
    if (camera == nullptr)
        return {Vector3f(0.0f, 0.0f, 0.0f), std::numeric_limits<float>::infinity(), 1.0f, true};
    return {camera->GetVelocity(), camera->GetFarPlaneWorldSize(), camera->GetFar(), camera->GetOrthographic()};
}

// Expresses the largest drawn size as slope * z + offset, so the particle loop needs no branch on
// the projection. With a far plane 200 wide at distance 100 and maxParticleSize 0.5, widest is 100
// and the slope -1: a particle at z = -10 may be 10 wide. An orthographic camera gives 100 at
// every depth.
ParticleSizeLimit CalculateParticleSizeLimit(const ParticleCameraValues& camera, float maxParticleSize)
{
    const float widest = camera.farPlaneWorldSize * maxParticleSize;
    if (camera.orthographic)
        return {0.0f, widest};
    // The view width grows with the depth; view depths in front are negative.
    return {-widest / camera.farClip, 0.0f};
}

// ---- The draw's values ------------------------------------------------------------------------------
ParticleQuadLook GetParticleQuadLook(const ParticleSystemRenderer& renderer)
{
    // The values are positional, so their order has to follow that of ParticleQuadLook.
    return {renderer.GetMaxParticleSize(), renderer.GetNormalDirection(), renderer.GetCameraVelocityScale(),
            renderer.GetVelocityScale(), renderer.GetLengthScale()};
}

// Takes the look from a renderer; the overload below does the work and needs no renderer
// component.
void CalculateParticleRenderParams(ParticleRenderParams& params, int renderMode, const Matrix4x4f& view,
                                   const Matrix4x4f& particleMatrix, const ParticleCameraValues& camera,
                                   const ParticleSystemRenderer& renderer, int tilesX, int tilesY, bool hasFrames)
{
    CalculateParticleRenderParams(params, renderMode, view, particleMatrix, camera, GetParticleQuadLook(renderer),
                                  tilesX, tilesY, hasFrames);
}

// Computes once per draw what is the same for all its particles. The view passed in must be the
// one the quads are drawn under, because positions, axes and the camera velocity are all carried
// through it.
void CalculateParticleRenderParams(ParticleRenderParams& params, int renderMode, const Matrix4x4f& view,
                                   const Matrix4x4f& particleMatrix, const ParticleCameraValues& camera,
                                   const ParticleQuadLook& look, int tilesX, int tilesY, bool hasFrames)
{
    params.viewMatrix = view;
    // Brought into view space as a direction, without translation, so the stretched mode can
    // subtract it from view-space particle velocities.
    params.cameraVelocity = view.MultiplyVector3(camera.velocity);
    params.tilesX = tilesX;
    params.tilesY = tilesY;
    // In floats: the tile counts of a damaged sheet may multiply past an int.
    params.numTiles = float(tilesX) * float(tilesY);
    // Reciprocals, because tile corners are computed per particle. Both tile counts must be
    // non-zero.
    params.invTilesX = 1.0f / float(tilesX);
    params.invTilesY = 1.0f / float(tilesY);
    const ParticleSizeLimit limit = CalculateParticleSizeLimit(camera, look.maxParticleSize);
    params.sizeSlope = limit.slope;
    params.sizeOffset = limit.offset;

    // The horizontal billboard's axes: the world's ground plane, whose cross product right x up is
    // (0, 1, 0).
    Vector3f right(-1.0f, 0.0f, 0.0f);
    Vector3f up(0.0f, 0.0f, 1.0f);
    if (renderMode == ParticleSystemRenderer::kVerticalBillboard)
    {
        // Right is cross(world up, the world z axis seen from the camera).
        const Vector3f z = view.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
        // With a camera looking along world z, that axis is seen as (0, 0, -1), since depths in
        // front are negative, and across becomes (-1, 0, 0), the same right as the horizontal
        // mode's.
        const Vector3f across(z.z, 0.0f, -z.x);
        const float length = Magnitude(across);
        // When world z lies along the camera's vertical axis, across vanishes. A zero right then
        // puts all four corners on one line, a quad without area, where a division would give
        // invalid positions.
        right = length > kAxisEpsilon ? across / length : Vector3f(0.0f, 0.0f, 0.0f);
        up = Vector3f(0.0f, 1.0f, 0.0f);
    }
    // Both axes are chosen in world space and end in view space, where the corners are built.
    params.axisRight = view.MultiplyVector3(right);
    params.axisUp = view.MultiplyVector3(up);
    params.hasFrames = hasFrames;

    // A view that cannot be inverted falls back to the identity, so the normals are still computed
    // from defined values.
    if (!InvertMatrix4x4_General3D(view.GetPtr(), params.cameraToWorld.GetPtr()))
        params.cameraToWorld.SetIdentity();
    // normalDirection runs as an angle from 0 to 90 degrees. At 0 the shared base normal is zero
    // and normals follow the corner directions; at 1 the bend is about 0 and every corner gets the
    // base normal; at 0.5 both weigh about 0.707.
    const float t = look.normalDirection * 90.0f * kDegreesToRadians;
    params.normalBend = std::cos(t) * (renderMode == ParticleSystemRenderer::kBillboard ? kHalfSqrt2 : 1.0f);
    if (renderMode == ParticleSystemRenderer::kHorizontalBillboard ||
        renderMode == ParticleSystemRenderer::kVerticalBillboard)
    {
        // Perpendicular to the quad's plane. Dividing sin(t) by the length normalises and weights
        // it in one step; a collapsed right axis gives a zero base normal.
        const Vector3f facing = Cross(params.axisRight, params.axisUp);
        const float length = Magnitude(facing);
        params.baseNormal = length > kAxisEpsilon ? facing * (std::sin(t) / length) : Vector3f(0.0f, 0.0f, 0.0f);
    }
    else
        params.baseNormal = params.cameraToWorld.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f)) * std::sin(t);
    // particleMatrix carries the buffer's space to the world, so this one matrix takes particles
    // to view space whether they are simulated locally or in the world.
    MultiplyMatrices3x4(view, particleMatrix, params.particleToView);
    params.cameraVelocityScale = look.cameraVelocityScale;
    params.velocityScale = look.velocityScale;
    params.lengthScale = look.lengthScale;
}

// ---- Texture coordinates -----------------------------------------------------------------------------
namespace
{
// Corners 0..3 in the order the quads write them: top-left, top-right,
// bottom-right, bottom-left of the tile.
struct QuadCoordinates
{
    // The corners of the tile shown now.
    Vector2f uv[4];
    // The same corners in the following tile as x and y, with the blend towards it in z; w stays
    // 0.
    Vector4f tangent[4];
};

// Used when there are no frames. Tangent x and y repeat the uv and the blend is 0, so both halves
// name the same texture area.
const QuadCoordinates kWholeTexture = {
    {Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 0.0f)},
    {Vector4f(0.0f, 1.0f, 0.0f, 0.0f), Vector4f(1.0f, 1.0f, 0.0f, 0.0f), Vector4f(1.0f, 0.0f, 0.0f, 0.0f),
     Vector4f(0.0f, 0.0f, 0.0f, 0.0f)},
};

struct Tile
{
    // Texture v grows upward while rows count downward, which is why vTop is the larger of the
    // two.
    float uLeft, uRight, vBottom, vTop;
};

// Tile 0 is the top-left one; tiles run left to right, then downward.
Tile TileAt(uint32_t index, const ParticleRenderParams& params)
{
    // On a 4 by 2 sheet index 5 gives row 1, column 1: u from 0.25 to 0.5 and v from 0 to 0.5. The
    // index is not checked against the sheet: 8 gives row 2, with v from -0.5 to 0.
    const uint32_t row = index / uint32_t(params.tilesX);
    const uint32_t column = index - row * uint32_t(params.tilesX);
    Tile tile;
    tile.uLeft = float(column) * params.invTilesX;
    tile.uRight = tile.uLeft + params.invTilesX;
    tile.vBottom = (1.0f - params.invTilesY) - float(row) * params.invTilesY;
    tile.vTop = tile.vBottom + params.invTilesY;
    return tile;
}

// Maps a frame, as a fraction of the sheet, to two neighbouring tiles and a blend. On a 4 by 2
// sheet frame 0.3 gives x = 2.4: tile 2 now, tile 3 next, blend 0.4. The last tile's successor is
// the one past the sheet; on a repeating texture that shows tile 0 again.
void SheetCoordinates(float frame, const ParticleRenderParams& params, QuadCoordinates& out)
{
    // The largest float an unsigned tile holds.
    const float kLastTile = 4294967040.0f;
    float x = frame * params.numTiles;
    // A frame that is not a number, or below the sheet, shows the first
    // tile: no unsigned tile can hold it. Beyond the sheet it stops one
    // past the last tile (frame 1's), and never beyond what a tile holds.
    if (!(x >= 0.0f))
        x = 0.0f;
    // Capping before the conversion matters, as converting a float too large for uint32_t is
    // undefined. The cap also leaves room for index + 1 without wrapping to 0.
    x = std::min(x, std::min(params.numTiles, kLastTile));
    // x is not negative here, so truncation rounds down and the blend lies in [0, 1).
    const uint32_t index = uint32_t(x);
    const float blend = x - float(index);
    const Tile now = TileAt(index, params);
    const Tile next = TileAt(index + 1, params);
    out.uv[0] = Vector2f(now.uLeft, now.vTop);
    out.uv[1] = Vector2f(now.uRight, now.vTop);
    out.uv[2] = Vector2f(now.uRight, now.vBottom);
    out.uv[3] = Vector2f(now.uLeft, now.vBottom);
    out.tangent[0] = Vector4f(next.uLeft, next.vTop, blend, 0.0f);
    out.tangent[1] = Vector4f(next.uRight, next.vTop, blend, 0.0f);
    out.tangent[2] = Vector4f(next.uRight, next.vBottom, blend, 0.0f);
    out.tangent[3] = Vector4f(next.uLeft, next.vBottom, blend, 0.0f);
}
} // namespace

// ---- Quads --------------------------------------------------------------------------------------------------
namespace
{
// The camera-to-world rotation's columns, bent by f: a corner direction d
// of the quad gives the normal N + d.x Wx + d.y Wy + d.z Wz.
struct NormalBasis
{
    Vector3f base, x, y, z;
    // The base is added unchanged, so Of(-d) is not -Of(d). Opposite corners need their own call.
    Vector3f Of(const Vector3f& d) const { return base + x * d.x + y * d.y + z * d.z; }
};

// Scales the axes by the bend once per WriteQuads call instead of once per corner.
NormalBasis MakeNormalBasis(const ParticleRenderParams& params)
{
    const Matrix4x4f& w = params.cameraToWorld;
    const float f = params.normalBend;
    return {params.baseNormal, w.GetAxisX() * f, w.GetAxisY() * f, w.GetAxisZ() * f};
}

// One corner index selects both uv and tangent, so the current and next tile corners cannot drift
// apart.
void WriteVertex(ParticleQuadVertex& vertex, const Vector3f& position, const Vector3f& normal, ColorRGBA8 color,
                 const QuadCoordinates& coordinates, int corner)
{
    vertex.position = position;
    vertex.normal = normal;
    vertex.color = color;
    vertex.uv = coordinates.uv[corner];
    vertex.tangent = coordinates.tangent[corner];
}

// Shared by every mode: the particle's view position, its drawn half size
// and the cosine and sine of its rotation.
struct ParticleCorner
{
    // In view space, after the particle-to-view transform.
    Vector3f center;
    // Half of the size after the camera's limit, not of the particle's own size.
    float half;
    float c, s;
};

// The loop common to the quad modes; corners places the four vertices. Particles are read at i,
// but out belongs to first: with first = 100, particle 100 goes to out[0] to out[3]. Being a
// template, it lets each mode's lambda be inlined into the loop.
template <class Corners>
void WriteEachQuad(const ParticleRenderParams& params, const ParticleBuffer& buffer, const RenderParticleData& data,
                   uint32_t first, uint32_t last, ParticleQuadVertex* out, Corners&& corners)
{
    // Reused by each particle, so corners must copy the coordinates and not keep the reference.
    QuadCoordinates sheet;
    for (uint32_t i = first; i < last; ++i, out += 4)
    {
        const Vector3f center = params.particleToView.MultiplyPoint3(buffer.position[i]);
        // With slope -1 and offset 0, a particle of size 15 at z = -10 is drawn 10 wide.
        const float size = std::min(data.size[i], params.sizeSlope * center.z + params.sizeOffset);
        const float rotation = buffer.rotation[i];
        // Unrotated particles skip the trigonometry; 1 and 0 are the exact values for angle 0.
        const float c = rotation == 0.0f ? 1.0f : std::cos(rotation);
        const float s = rotation == 0.0f ? 0.0f : std::sin(rotation);
        const QuadCoordinates* coordinates = &kWholeTexture;
        // data.frame may be null; hasFrames must be false then, as GenerateAndDraw sets it.
        if (params.hasFrames)
        {
            SheetCoordinates(data.frame[i], params, sheet);
            coordinates = &sheet;
        }
        corners(i, ParticleCorner{center, size * 0.5f, c, s}, data.color[i], *coordinates, out);
    }
}
} // namespace

// Writes 4 * (last - first) vertices from out onward, with positions in view space. The caller
// provides the room, and both buffer and data must reach last.
void WriteQuads(int renderMode, const ParticleRenderParams& params, const ParticleBuffer& buffer,
                const RenderParticleData& data, uint32_t first, uint32_t last, ParticleQuadVertex* out)
{
    const NormalBasis normals = MakeNormalBasis(params);
    switch (renderMode)
    {
    case ParticleSystemRenderer::kBillboard:
        WriteEachQuad(params, buffer, data, first, last, out,
                      [&](uint32_t, const ParticleCorner& p, ColorRGBA8 color, const QuadCoordinates& uv,
                          ParticleQuadVertex* v) {
                          // At rotation 0: top-left, top-right, bottom-right, bottom-left.
                          const Vector3f d0(p.s - p.c, p.s + p.c, 0.0f);
                          // d0 turned a quarter clockwise; the other two corners are the
                          // negatives. At 90 degrees d0 is (1, 1) and d1 is (1, -1), so a positive
                          // rotation turns the quad clockwise on screen.
                          const Vector3f d1(p.s + p.c, p.c - p.s, 0.0f);
                          WriteVertex(v[0], p.center + d0 * p.half, normals.Of(d0), color, uv, 0);
                          WriteVertex(v[1], p.center + d1 * p.half, normals.Of(d1), color, uv, 1);
                          WriteVertex(v[2], p.center - d0 * p.half, normals.Of(-d0), color, uv, 2);
                          WriteVertex(v[3], p.center - d1 * p.half, normals.Of(-d1), color, uv, 3);
                      });
        break;
    case ParticleSystemRenderer::kStretchedBillboard:
    {
        // Constant over the draw, so it is taken out of the loop. Subtracting it stretches
        // particles by their motion relative to a share of the camera's.
        const Vector3f cameraShare = params.cameraVelocity * params.cameraVelocityScale;
        WriteEachQuad(params, buffer, data, first, last, out,
                      [&](uint32_t i, const ParticleCorner& p, ColorRGBA8 color, const QuadCoordinates& uv,
                          ParticleQuadVertex* v) {
                          // The animated velocity counts too, so motion added by modules also
                          // stretches the quad.
                          const Vector3f velocity = params.particleToView.MultiplyVector3(
                                                        buffer.velocity[i] + buffer.animatedVelocity[i]) -
                                                    cameraShare;
                          const float speedSquared = SqrMagnitude(velocity);
                          // These defaults hold for a particle that is nearly still: head and tail
                          // coincide, the quad has no area and nothing shows, whatever the length
                          // scale.
                          Vector3f tail = p.center;
                          Vector3f side(1.0f, 0.0f, 0.0f);
                          if (speedSquared > kStretchSquaredSpeed)
                          {
                              // The unclamped size sets the length.
                              const float k = params.velocityScale +
                                              params.lengthScale * data.size[i] / std::sqrt(speedSquared);
                              // The length comes to speed * velocityScale + size * lengthScale.
                              // With speed 4, scales 0.5 and 2 and size 1, k is 0.5 + 2 / 4 = 1
                              // and the tail lies 4 units behind the head.
                              tail = p.center - velocity * k;
                              // The x and y of tail x center, the normal of the plane through the
                              // eye, head and tail. On screen it is perpendicular to the streak,
                              // so the width faces a perspective camera; z is dropped to keep it
                              // parallel to the screen.
                              side = Vector3f(p.center.z * tail.y - p.center.y * tail.z,
                                              p.center.x * tail.z - p.center.z * tail.x, 0.0f);
                              const float length = std::sqrt(side.x * side.x + side.y * side.y);
                              // Head and tail on one line through the eye give a zero side. It is
                              // left at zero, without a division, and the quad has no area.
                              if (length > 0.0f)
                                  side = side / length;
                          }
                          // u from the head (0) to the tail (1), v from +side (1) to -side (0).
                          const Vector3f plus = normals.Of(side);
                          const Vector3f minus = normals.Of(-side);
                          // The width uses the limited half size although the length does not. The
                          // particle's rotation has no effect in this mode.
                          WriteVertex(v[0], p.center + side * p.half, plus, color, uv, 0);
                          WriteVertex(v[1], tail + side * p.half, plus, color, uv, 1);
                          WriteVertex(v[2], tail - side * p.half, minus, color, uv, 2);
                          WriteVertex(v[3], p.center - side * p.half, minus, color, uv, 3);
                      });
        break;
    }
    case ParticleSystemRenderer::kHorizontalBillboard:
    case ParticleSystemRenderer::kVerticalBillboard:
        // Both modes share this code, because CalculateParticleRenderParams has already put their
        // difference into axisRight and axisUp.
        WriteEachQuad(params, buffer, data, first, last, out,
                      [&](uint32_t, const ParticleCorner& p, ColorRGBA8 color, const QuadCoordinates& uv,
                          ParticleQuadVertex* v) {
                          // A square standing on its corner in the plane of R' and U'.
                          const Vector3f a = params.axisRight * p.c + params.axisUp * p.s;
                          // a turned by a quarter within the plane. Corners lie half a size from
                          // the centre, so the size is the diagonal: size 2 gives sides of about
                          // 1.41, where the camera-facing billboard has sides of 2.
                          const Vector3f b = params.axisUp * p.c - params.axisRight * p.s;
                          WriteVertex(v[0], p.center + a * p.half, normals.Of(a), color, uv, 0);
                          WriteVertex(v[1], p.center + b * p.half, normals.Of(b), color, uv, 1);
                          WriteVertex(v[2], p.center - a * p.half, normals.Of(-a), color, uv, 2);
                          WriteVertex(v[3], p.center - b * p.half, normals.Of(-b), color, uv, 3);
                      });
        break;
    // Other modes, meshes among them, write no vertices and leave out untouched.
    default:
        break;
    }
}

// ---- The draw ----------------------------------------------------------------------------------------------
namespace
{
// One temporary block for a world-space copy of the whole set, freed with the draw.
class CombinedParticles
{
public:
    // Reserves the largest per-particle footprint for count particles, so the block suffices with
    // or without axes.
    CombinedParticles(uint32_t count, bool withAxes)
        : m_Block(OVANA_MALLOC_ALIGNED(kMemParticlesTemp, size_t(count) * ParticleBuffer::kLargestParticleBytes, 16))
    {
        // Set before attaching, so that AttachToMemory already finds the choice made.
        buffer.usesAxisOfRotation = withAxes;
        buffer.AttachToMemory(m_Block, count);
    }
    ~CombinedParticles() { OVANA_FREE(kMemParticlesTemp, m_Block); }
    // The destructor frees the block, so a copy would free it a second time.
    CombinedParticles(const CombinedParticles&) = delete;
    CombinedParticles& operator=(const CombinedParticles&) = delete;

    // Its arrays live in m_Block, so nothing may use them after this object is gone.
    ParticleBuffer buffer;

private:
    void* m_Block;
};

// Rotation and position without the transform's scale. A system without a game object or transform
// gets a default matrix.
Matrix4x4f LocalToWorldWithoutScale(const ParticleSystem& system)
{
    GameObject* gameObject = system.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? FindComponent<Transform>(*gameObject) : nullptr;
    return transform != nullptr ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f();
}

// Appends each system's particles in the set's order, in world space, with
// their render data; returns how many were gathered (never above capacity).
uint32_t GatherSet(ParticleSystem& root, ParticleBuffer& combined, RenderParticleData& data, uint32_t capacity)
{
    uint32_t at = 0;
    ParticleSystemRenderer::ForEachDrawnSystem(root, [&](ParticleSystem& system) {
        const ParticleBuffer& live = system.GetLiveBuffer();
        const uint32_t n = live.Count();
        // A system that does not fit is left out whole, and later ones may still fit: with room
        // for 100 and 80 gathered, 30 are skipped but a following 20 go in. at never exceeds
        // capacity, so the subtraction cannot wrap, as at + n might.
        if (n == 0 || n > capacity - at)
            return;
        // Grown first, so that the slots from at onward exist when AppendFrom fills them.
        combined.SetCount(at + n);
        const bool axes = combined.usesAxisOfRotation;
        combined.AppendFrom(live, at, axes, false);
        // A system that was never prepared for meshes has no axes yet.
        if (axes && !live.usesAxisOfRotation)
            for (uint32_t i = at; i < at + n; ++i)
                combined.axisOfRotation[i] = Vector3f(0.0f, 1.0f, 0.0f);
        if (system.GetMainSettings().moveWithTransform)
        {
            // Systems simulated in world space skip this step. Each local one uses its own
            // transform, after which the set can share a single view matrix.
            const Matrix4x4f toWorld = LocalToWorldWithoutScale(system);
            for (uint32_t i = at; i < at + n; ++i)
            {
                combined.position[i] = toWorld.MultiplyPoint3(combined.position[i]);
                combined.velocity[i] = toWorld.MultiplyVector3(combined.velocity[i]);
                combined.animatedVelocity[i] = toWorld.MultiplyVector3(combined.animatedVelocity[i]);
            }
            if (axes)
                for (uint32_t i = at; i < at + n; ++i)
                    combined.axisOfRotation[i] = toWorld.MultiplyVector3(combined.axisOfRotation[i]);
        }
        // Works on the combined range, so a particle's render data lands at the same index as the
        // particle.
        system.ComputeRenderParticles(combined, data, at, at + n);
        at += n;
    });
    return at;
}
} // namespace

// Returns false as soon as a chunk cannot be had; chunks before it have been drawn by then.
bool DrawParticleQuadsInChunks(int renderMode, const ParticleRenderParams& params, const ParticleBuffer& buffer,
                               const RenderParticleData& data, uint32_t count, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    for (uint32_t first = 0; first < count;)
    {
        const uint32_t n = std::min(count - first, ParticleSystemRenderer::kMaxParticlesPerChunk);
        void* memory = nullptr;
        if (!vbo.GetChunk(kParticleQuadChannels, n * 4, 0, DynamicVBO::kDrawQuads, &memory, nullptr))
            return false;
        // memory starts at this chunk's first particle, which is what WriteQuads expects of out.
        WriteQuads(renderMode, params, buffer, data, first, first + n, static_cast<ParticleQuadVertex*>(memory));
        vbo.ReleaseChunk(n * 4, 0);
        // The quads are in view space.
        device.SetViewMatrix(Matrix4x4f());
        vbo.DrawChunk(channels);
        // Restored after each chunk, so the device holds the caller's view again even when the
        // next GetChunk fails.
        device.SetViewMatrix(params.viewMatrix);
        first += n;
    }
    return true;
}

// With out null the particles are drawn here; otherwise count * 4 vertices are written to out for
// the caller to draw. Having nothing to draw counts as success.
bool GenerateAndDraw(ParticleSystem& system, ParticleSystemRenderer& renderer, const ChannelAssigns& channels,
                     ParticleQuadVertex* out, uint32_t count)
{
    const int mode = renderer.GetRenderMode();
    // Mesh particles draw alone, never into a group's quads.
    const bool meshes = mode == ParticleSystemRenderer::kMesh;
    if (count == 0 || !(renderer.DrawsQuads() || (meshes && out == nullptr)))
        return true;
    const Matrix4x4f view = GetGfxDevice().GetViewMatrix();
    ParticleBuffer& live = system.GetLiveBufferToReorder();
    // Turns the axes on in the live buffer before anything is gathered, sorted or drawn from it.
    if (meshes)
        live.SetUsesAxisOfRotation();
    const int sortMode = renderer.GetSortMode();
    // Descendant systems contribute: their particles and the system's own
    // are gathered into one world-space copy.
    std::optional<CombinedParticles> gathered;
    // count covers the whole set, so exceeding the system's own particles means others take part.
    // The optional keeps the block alive until after the draw and allocates nothing for a lone
    // system.
    if (count > live.Count())
        gathered.emplace(count, meshes);
    RenderParticleData data(count);
    ParticleBuffer* source = &live;
    Matrix4x4f particleMatrix;
    if (gathered)
    {
        source = &gathered->buffer;
        // May come out below count when systems were skipped, so later steps go by data.count.
        data.count = GatherSet(system, *source, data, count);
        // The render data already exists here, so it is passed along to be reordered with the
        // particles. The copy is in world space, so the view alone gives depths.
        if (sortMode != ParticleSystemRenderer::kSortNone)
            SortParticles(view, *source, sortMode, &data, true);
    }
    else
    {
        data.count = std::min(count, live.Count());
        if (system.GetMainSettings().moveWithTransform)
            particleMatrix = LocalToWorldWithoutScale(system);
        if (sortMode != ParticleSystemRenderer::kSortNone)
        {
            // The new order stays in the system.
            Matrix4x4f sortMatrix;
            MultiplyMatrices3x4(view, particleMatrix, sortMatrix);
            // Sorting comes before ComputeRenderParticles, so there is no render data to reorder
            // and null is passed.
            SortParticles(sortMatrix, live, sortMode, nullptr, false);
        }
        // Follows the sort, so the data comes out in the sorted order.
        system.ComputeRenderParticles(live, data, 0, data.count);
    }

    // One tile covering the whole texture stands unless GetUVTiles writes other counts.
    int tilesX = 1, tilesY = 1;
    system.GetUVTiles(tilesX, tilesY);
    ParticleRenderParams params;
    CalculateParticleRenderParams(params, mode, view, particleMatrix, GetCurrentParticleCamera(), renderer, tilesX,
                                  tilesY, data.frame != nullptr);
    // Meshes return here, before the quad paths; with out set they were already turned away at the
    // top.
    if (meshes)
        return DrawMeshParticles(params, renderer, *source, data, particleMatrix, channels);
    if (out == nullptr)
        return DrawParticleQuadsInChunks(mode, params, *source, data, data.count, channels);
    // If the group counted 10 particles and 7 were gathered, this writes 28 vertices and the
    // memset below clears the remaining 12.
    WriteQuads(mode, params, *source, data, 0, data.count, out);
    // The group counted these; quads without area keep its chunk defined.
    if (data.count < count)
        std::memset(static_cast<void*>(out + size_t(data.count) * 4), 0,
                    size_t(count - data.count) * 4 * sizeof(ParticleQuadVertex));
    return true;
}

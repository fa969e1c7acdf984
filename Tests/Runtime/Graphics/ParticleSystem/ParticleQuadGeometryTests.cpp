// The quads one particle becomes, mode by mode: billboard corners, texture
// corners and normals at both normal directions; a stretched particle moving
// and at rest; the texture-sheet tile and the next one (and a frame that is
// not a number); the size limit under a perspective camera; horizontal and
// vertical billboards lying in their planes.
#include <cmath>
#include <limits>
#include <vector>

#include "ParticleTestEnvironment.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuadGeometry.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// An absolute tolerance. Neighbouring floats just below 10 lie about 1e-6 apart, so coordinates of
// that size keep room for a few rounding steps. Checks that go through an inverted matrix or a
// larger width use 1e-4 instead.
const float kEpsilon = 1e-5f;

// One particle with the values the quads read.
struct OneParticle
{
    // Fills the two structures WriteQuads reads side by side. Colour and size go into both and
    // must agree; position, velocity and rotation exist here only in the buffer. No frame is set,
    // so a particle counts as having no sheet until a test calls EnsureFrames on its data.
    // Rotation is in radians.
    OneParticle(const Vector3f& position, float size, float rotation = 0.0f,
                const Vector3f& velocity = Vector3f(0.0f, 0.0f, 0.0f))
        : data(1)
    {
        // The count comes first because the lines below write element 0 of each array.
        buffer.SetCount(1);
        buffer.position[0] = position;
        buffer.velocity[0] = velocity;
        buffer.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
        buffer.rotation[0] = rotation;
        buffer.size[0] = size;
        buffer.color[0] = ColorRGBA8(10, 20, 30, 40);
        buffer.lifetime[0] = buffer.startLifetime[0] = 1.0f;
        buffer.randomSeed[0] = 0;
        data.color[0] = buffer.color[0];
        data.size[0] = size;
        data.count = 1;
    }
    ParticleBuffer buffer;
    RenderParticleData data;
};

// No camera limits the size: the world's far width is endless.
const ParticleCameraValues kNoCamera = {Vector3f(0.0f, 0.0f, 0.0f), std::numeric_limits<float>::infinity(), 1.0f,
                                        true};

class ParticleQuads : public ParticleFixture
{
protected:
    // The render mode is left at the component's default, which the billboard tests rely on; tests
    // of other modes set it themselves.
    ParticleSystemRenderer& MakeRenderer()
    {
        GameObject& gameObject = CreateGameObject("Quads", "ParticleSystemRenderer", nullptr);
        return *FindComponent<ParticleSystemRenderer>(gameObject);
    }
    // Runs the two production steps in order: parameters from the renderer, view and camera, then
    // the vertices. The default view is the identity, so the positions returned can be compared
    // directly with the particle's own. One tile count serves both axes, so 4 means a sheet of 16
    // tiles.
    std::vector<ParticleQuadVertex> Quads(const ParticleSystemRenderer& renderer, OneParticle& particle,
                                          const Matrix4x4f& view = Matrix4x4f(),
                                          const ParticleCameraValues& camera = kNoCamera, int tiles = 1)
    {
        ParticleRenderParams params;
        // The last argument tells whether the particle has frames, so EnsureFrames has to be
        // called before Quads for the sheet to be used.
        CalculateParticleRenderParams(params, renderer.GetRenderMode(), view, Matrix4x4f(), camera, renderer, tiles,
                                      tiles, particle.data.frame != nullptr);
        // One particle fills exactly four vertices, and WriteQuads gets a bare pointer, so the
        // room must exist beforehand.
        std::vector<ParticleQuadVertex> out(4);
        WriteQuads(renderer.GetRenderMode(), params, particle.buffer, particle.data, 0, 1, out.data());
        return out;
    }
};

// Checks each component with EXPECT rather than ASSERT, so one failing corner does not hide the
// others; the label and corner number identify it in the output.
void ExpectCornerNear(const Vector3f& actual, const Vector3f& expected, const char* what, int corner)
{
    EXPECT_NEAR(actual.x, expected.x, kEpsilon) << what << " " << corner;
    EXPECT_NEAR(actual.y, expected.y, kEpsilon) << what << " " << corner;
    EXPECT_NEAR(actual.z, expected.z, kEpsilon) << what << " " << corner;
}
} // namespace

TEST_F(ParticleQuads, ABillboardOfSizeOneHasCornersAtAHalfWithTheTextureCorners)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    renderer.SetNormalDirection(1.0f);
    OneParticle particle(Vector3f(0.0f, 0.0f, -5.0f), 1.0f);
    const std::vector<ParticleQuadVertex> quad = Quads(renderer, particle);
    // Top-left, top-right, bottom-right, bottom-left.
    const Vector3f corners[4] = {Vector3f(-0.5f, 0.5f, -5.0f), Vector3f(0.5f, 0.5f, -5.0f),
                                 Vector3f(0.5f, -0.5f, -5.0f), Vector3f(-0.5f, -0.5f, -5.0f)};
    // V grows upwards: the top corners have 1 and the bottom corners 0. The sheet tests count
    // their rows down from 1 for the same reason.
    const Vector2f uv[4] = {Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 0.0f)};
    for (int k = 0; k < 4; ++k)
    {
        ExpectCornerNear(quad[k].position, corners[k], "position", k);
        // Exact comparison is fine here because 0 and 1 have exact float values.
        EXPECT_EQ(quad[k].uv.x, uv[k].x) << k;
        EXPECT_EQ(quad[k].uv.y, uv[k].y) << k;
        // Without a sheet the tangent holds the same corner and no blend.
        EXPECT_EQ(quad[k].tangent.x, uv[k].x) << k;
        EXPECT_EQ(quad[k].tangent.y, uv[k].y) << k;
        EXPECT_EQ(quad[k].tangent.z, 0.0f) << k;
        // Comparing the packed value checks all four channels at once.
        EXPECT_EQ(quad[k].color.GetUInt32(), ColorRGBA8(10, 20, 30, 40).GetUInt32()) << k;
        // Normal direction 1: every corner faces the camera.
        ExpectCornerNear(quad[k].normal, Vector3f(0.0f, 0.0f, 1.0f), "normal", k);
    }
}

TEST_F(ParticleQuads, NormalDirectionZeroBendsEachCornerAlongItsDiagonal)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    renderer.SetNormalDirection(0.0f);
    OneParticle particle(Vector3f(0.0f, 0.0f, -5.0f), 1.0f);
    const std::vector<ParticleQuadVertex> quad = Quads(renderer, particle);
    // Each diagonal has unit length: 0.7071 squared is 0.5, and two of them add up to 1. The z
    // part is 0, so at direction 0 nothing of the normal is left facing the camera.
    const float d = std::sqrt(0.5f);
    const Vector3f diagonals[4] = {Vector3f(-d, d, 0.0f), Vector3f(d, d, 0.0f), Vector3f(d, -d, 0.0f),
                                   Vector3f(-d, -d, 0.0f)};
    for (int k = 0; k < 4; ++k)
    {
        ExpectCornerNear(quad[k].normal, diagonals[k], "normal", k);
        EXPECT_NEAR(Magnitude(quad[k].normal), 1.0f, kEpsilon) << k;
    }
}

// Clockwise by a quarter turn maps an offset (x, y) to (y, -x), so (-0.5, 0.5) becomes (0.5, 0.5).
// The opposite sign would put the top-left corner at the bottom-left, so the test pins the
// direction as well as the angle.
TEST_F(ParticleQuads, APositiveRotationTurnsTheSquareClockwiseOnScreen)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    OneParticle particle(Vector3f(0.0f, 0.0f, -5.0f), 1.0f, kPI / 2.0f);
    const std::vector<ParticleQuadVertex> quad = Quads(renderer, particle);
    // A quarter turn clockwise takes the top-left corner to the top-right.
    ExpectCornerNear(quad[0].position, Vector3f(0.5f, 0.5f, -5.0f), "position", 0);
    ExpectCornerNear(quad[1].position, Vector3f(0.5f, -0.5f, -5.0f), "position", 1);
}

TEST_F(ParticleQuads, AStretchedParticleReachesBackAlongItsMotion)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    renderer.SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
    // With velocity scale 0 the speed adds nothing to the length, which is then length scale times
    // size: 2 * 1 = 2.
    renderer.SetVelocityScale(0.0f);
    renderer.SetLengthScale(2.0f);
    OneParticle moving(Vector3f(0.0f, 0.0f, -10.0f), 1.0f, 0.0f, Vector3f(1.0f, 0.0f, 0.0f));
    const std::vector<ParticleQuadVertex> quad = Quads(renderer, moving);
    // Corners 0 and 3 are the head, at the particle's own position; corners 1 and 2 are the tail,
    // 2 units behind it against the velocity. The width stays at half the size to either side,
    // here along y.
    const Vector3f corners[4] = {Vector3f(0.0f, -0.5f, -10.0f), Vector3f(-2.0f, -0.5f, -10.0f),
                                 Vector3f(-2.0f, 0.5f, -10.0f), Vector3f(0.0f, 0.5f, -10.0f)};
    for (int k = 0; k < 4; ++k)
        ExpectCornerNear(quad[k].position, corners[k], "position", k);

    // At rest the head and the tail coincide: no area.
    OneParticle still(Vector3f(0.0f, 0.0f, -10.0f), 1.0f);
    const std::vector<ParticleQuadVertex> rest = Quads(renderer, still);
    ExpectCornerNear(rest[0].position, rest[1].position, "head and tail", 0);
    ExpectCornerNear(rest[2].position, rest[3].position, "head and tail", 2);
    // A zero velocity gives no direction to stretch along, yet the corners must stay finite. The
    // width then falls along x, half the size from the centre.
    ExpectCornerNear(rest[0].position, Vector3f(0.5f, 0.0f, -10.0f), "position", 0);
}

TEST_F(ParticleQuads, TheCamerasShareOfItsVelocityIsTakenFromTheStretch)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    renderer.SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
    renderer.SetCameraVelocityScale(1.0f);
    // The camera moves with the particle: relative to it the particle rests.
    ParticleCameraValues camera = kNoCamera;
    // At camera velocity scale 1 the whole camera velocity is subtracted: (1, 0, 0) - 1 * (1, 0,
    // 0) = 0. That leaves the same collapsed quad as a particle at rest.
    camera.velocity = Vector3f(1.0f, 0.0f, 0.0f);
    OneParticle moving(Vector3f(0.0f, 0.0f, -10.0f), 1.0f, 0.0f, Vector3f(1.0f, 0.0f, 0.0f));
    const std::vector<ParticleQuadVertex> quad = Quads(renderer, moving, Matrix4x4f(), camera);
    ExpectCornerNear(quad[0].position, quad[1].position, "head and tail", 0);
}

TEST_F(ParticleQuads, ASheetFrameShowsItsTileAndTheTangentTheNext)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    OneParticle particle(Vector3f(0.0f, 0.0f, -5.0f), 1.0f);
    // The frame is a fraction of the whole sheet: 0.5 * 16 tiles = 8 exactly, so there is no
    // remainder to blend with the next tile.
    particle.data.EnsureFrames(0)[0] = 0.5f;
    const std::vector<ParticleQuadVertex> quad = Quads(renderer, particle, Matrix4x4f(), kNoCamera, 4);
    // Tile 8 of a 4 x 4 sheet: row 2, column 0.
    EXPECT_FLOAT_EQ(quad[0].uv.x, 0.0f);
    // Row 2 of 4 has its top edge at 1 - 2/4 = 0.5 and its bottom edge at 1 - 3/4 = 0.25.
    EXPECT_FLOAT_EQ(quad[0].uv.y, 0.5f);
    EXPECT_FLOAT_EQ(quad[2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(quad[2].uv.y, 0.25f);
    // Tile 9 in the tangent, blend 0.
    EXPECT_FLOAT_EQ(quad[0].tangent.x, 0.25f);
    EXPECT_FLOAT_EQ(quad[0].tangent.y, 0.5f);
    EXPECT_FLOAT_EQ(quad[2].tangent.x, 0.5f);
    EXPECT_FLOAT_EQ(quad[2].tangent.y, 0.25f);
    EXPECT_EQ(quad[0].tangent.z, 0.0f);
}

TEST_F(ParticleQuads, AFrameThatIsNotANumberOrBelowTheSheetShowsTheFirstTile)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    // NaN compares false with every bound, so it can slip through a clamp that is written the
    // wrong way round. Unclamped, -0.3 would become -4.8 tiles.
    const float frames[] = {std::numeric_limits<float>::quiet_NaN(), -0.3f, -std::numeric_limits<float>::infinity()};
    for (float frame : frames)
    {
        OneParticle particle(Vector3f(0.0f, 0.0f, -5.0f), 1.0f);
        particle.data.EnsureFrames(0)[0] = frame;
        const std::vector<ParticleQuadVertex> quad = Quads(renderer, particle, Matrix4x4f(), kNoCamera, 4);
        // A NaN that reached the coordinates would fail here too, since it equals nothing. The
        // tangent still points to tile 1, with blend 0.
        EXPECT_EQ(quad[0].uv.x, 0.0f) << frame;
        EXPECT_EQ(quad[0].uv.y, 1.0f) << frame;
        EXPECT_EQ(quad[0].tangent.x, 0.25f) << frame;
        EXPECT_EQ(quad[0].tangent.z, 0.0f) << frame;
    }
    // Beyond the sheet the frame stops at frame 1's place, one past the last tile.
    OneParticle endless(Vector3f(0.0f, 0.0f, -5.0f), 1.0f);
    endless.data.EnsureFrames(0)[0] = std::numeric_limits<float>::infinity();
    const std::vector<ParticleQuadVertex> quad = Quads(renderer, endless, Matrix4x4f(), kNoCamera, 4);
    EXPECT_EQ(quad[0].uv.x, 0.0f);
    // Frame 1 is tile 16, which is row 4, column 0: its top edge is 1 - 4/4 = 0 and its bottom
    // edge 1 - 5/4 = -0.25. The coordinates are not wrapped back into the sheet.
    EXPECT_EQ(quad[0].uv.y, 0.0f);
    EXPECT_EQ(quad[3].uv.y, -0.25f);
}

// 100000 * 100000 tiles overflow a 32-bit integer, signed or unsigned. The stop at 4294967040 is
// the largest float below 2^32, as floats in that range are 256 apart.
TEST_F(ParticleQuads, ASheetOfMoreTilesThanAnIntCountsThemAndStopsAtTheLastATileHolds)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    OneParticle particle(Vector3f(0.0f, 0.0f, -5.0f), 1.0f);
    particle.data.EnsureFrames(0)[0] = 1.0f;
    // 10^10 tiles: frame 1 would be tile 10^10; it stops at 4294967040,
    // row 42949 and column 67040 of 100000.
    const std::vector<ParticleQuadVertex> quad = Quads(renderer, particle, Matrix4x4f(), kNoCamera, 100000);
    // The column gives 67040 / 100000 = 0.6704. The tolerance equals the width of one tile, so the
    // check holds to about one tile.
    EXPECT_NEAR(quad[0].uv.x, 0.6704f, 1e-5f);
    EXPECT_NEAR(quad[3].uv.y, 1.0f - 1e-5f - 0.42949f, 1e-5f);
}

TEST_F(ParticleQuads, UnderAPerspectiveCameraTheLimitIsAShareOfTheViewWidthAtTheDepth)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    // The limit is a fraction of the view's width, so 0.5 allows half of it.
    renderer.SetMaxParticleSize(0.5f);
    // A 60 degree camera of aspect 4/3 whose far plane lies at 100.
    const float tanHalf = std::tan(30.0f * kPI / 180.0f);
    // The width given is the one at the far plane, about 153.96; at a smaller depth it shrinks by
    // depth / 100.
    const ParticleCameraValues camera = {Vector3f(0.0f, 0.0f, 0.0f), 2.0f * 100.0f * tanHalf * (4.0f / 3.0f),
                                         100.0f, false};
    for (float depth : {10.0f, 40.0f})
    {
        // Size 100 exceeds the limit at both depths, about 7.70 at depth 10 and 30.79 at depth 40,
        // so the measured width is the limit itself.
        OneParticle particle(Vector3f(0.0f, 0.0f, -depth), 100.0f);
        const std::vector<ParticleQuadVertex> quad = Quads(renderer, particle, Matrix4x4f(), camera);
        const float viewWidth = 2.0f * depth * tanHalf * (4.0f / 3.0f);
        EXPECT_NEAR(quad[1].position.x - quad[0].position.x, 0.5f * viewWidth, 1e-4f) << depth;
    }
    // A particle smaller than the limit keeps its size.
    OneParticle small(Vector3f(0.0f, 0.0f, -10.0f), 0.25f);
    const std::vector<ParticleQuadVertex> quad = Quads(renderer, small, Matrix4x4f(), camera);
    EXPECT_NEAR(quad[1].position.x - quad[0].position.x, 0.25f, kEpsilon);
    // An orthographic camera limits every depth to the same width.
    const ParticleCameraValues flat = {Vector3f(0.0f, 0.0f, 0.0f), 8.0f, 100.0f, true};
    OneParticle far(Vector3f(0.0f, 0.0f, -60.0f), 100.0f);
    const std::vector<ParticleQuadVertex> flatQuad = Quads(renderer, far, Matrix4x4f(), flat);
    // Half of the width 8 is 4, even at depth 60; scaling by depth as in perspective would give
    // 2.4.
    EXPECT_NEAR(flatQuad[1].position.x - flatQuad[0].position.x, 4.0f, kEpsilon);
}

TEST_F(ParticleQuads, HorizontalBillboardsLieInTheWorldFloorAndVerticalOnesStandUp)
{
    ParticleSystemRenderer& renderer = MakeRenderer();
    // A camera 10 above the origin looking down 30 degrees, turned 20 degrees.
    Matrix4x4f cameraToWorld;
    cameraToWorld.SetTR(Vector3f(0.0f, 10.0f, 0.0f),
                        EulerToQuaternion(Vector3f(30.0f, 20.0f, 0.0f) * (kPI / 180.0f)));
    Matrix4x4f view;
    // The view is the inverse of the camera's placement. Quads come out in view space, so the test
    // takes them back through cameraToWorld to judge them in the world.
    InvertMatrix4x4_General3D(cameraToWorld.GetPtr(), view.GetPtr());
    const Vector3f worldCentre(1.0f, 2.0f, 3.0f);
    const struct
    {
        int mode;
        bool flat; // every corner at the centre's height
    } cases[] = {{ParticleSystemRenderer::kHorizontalBillboard, true}, {ParticleSystemRenderer::kVerticalBillboard, false}};
    for (const auto& c : cases)
    {
        renderer.SetRenderMode(c.mode);
        OneParticle particle(worldCentre, 1.0f);
        const std::vector<ParticleQuadVertex> quad = Quads(renderer, particle, view);
        for (int k = 0; k < 4; ++k)
        {
            const Vector3f world = cameraToWorld.MultiplyPoint3(quad[k].position);
            // In these two modes a corner lies half the size from the centre, so the diagonal, not
            // the side, is 1 long. A camera-facing billboard of the same size has its corners at
            // about 0.707.
            EXPECT_NEAR(Magnitude(world - worldCentre), 0.5f, 1e-4f) << c.mode << " " << k;
            if (c.flat)
            {
                EXPECT_NEAR(world.y, worldCentre.y, 1e-4f) << k;
            }
        }
        if (c.mode == ParticleSystemRenderer::kVerticalBillboard)
        {
            // One diagonal stands on the world's up axis.
            const Vector3f top = cameraToWorld.MultiplyPoint3(quad[1].position);
            EXPECT_NEAR(top.x, worldCentre.x, 1e-4f);
            EXPECT_NEAR(top.y, worldCentre.y + 0.5f, 1e-4f);
            EXPECT_NEAR(top.z, worldCentre.z, 1e-4f);
        }
    }
}

// World matrix, split scale and bounds; the transform that places a
// statically batched renderer; the light-probe position.
#include <cmath>
#include <limits>

#include "FiltersTestEnvironment.h"

namespace
{
using RendererPlacement = FiltersFixture;

// Measures the length of each basis axis instead of reading the diagonal, so a plain rotation
// counts as unscaled. A mirrored axis still has length 1 and is not reported either; the 1e-5
// tolerance absorbs rounding.
bool HasScale(const Matrix4x4f& m)
{
    return std::fabs(Magnitude(m.GetAxisX()) - 1.0f) > 1e-5f || std::fabs(Magnitude(m.GetAxisY()) - 1.0f) > 1e-5f ||
           std::fabs(Magnitude(m.GetAxisZ()) - 1.0f) > 1e-5f;
}
}

// A scale that differs per axis is split off: the matrix keeps rotation and position, and the
// local bounds take the scale. With a mesh extent of 0.5 in y and a parent scale of 2, the local
// extent becomes 1, and the unscaled matrix carries that to a world extent of 1.
TEST_F(RendererPlacement, ANonUniformParentLeavesTheScaleInTheLocalBounds)
{
    Transform& parent = TransformOf(MakeRenderer("Parent"));
    parent.SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    TestBoxRenderer& renderer = MakeRenderer("R", &parent);

    const AABB world = renderer.GetWorldAABB();
    EXPECT_NE(renderer.GetTransformType() & kNonUniformScaleTransform, 0);
    EXPECT_FALSE(HasScale(renderer.GetWorldMatrix()));
    EXPECT_EQ(renderer.GetInverseUniformScale(), 1.0f);
    EXPECT_FLOAT_EQ(renderer.GetLocalAABB().m_Extent.y, 2.0f * renderer.meshBounds.m_Extent.y);
    EXPECT_FLOAT_EQ(renderer.GetLocalAABB().m_Extent.x, renderer.meshBounds.m_Extent.x);
    EXPECT_FLOAT_EQ(world.m_Extent.y, 1.0f);
}

// Recomputing the bounds from the drawing matrix alone would shrink y from 1 back to 0.5, so this
// checks that the split-off scale is applied again when only the bounds are stale.
TEST_F(RendererPlacement, ABoundsOnlyChangeUnderANonUniformParentKeepsTheWorldBounds)
{
    Transform& parent = TransformOf(MakeRenderer("Parent"));
    parent.SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    TestBoxRenderer& renderer = MakeRenderer("R", &parent);
    const AABB before = renderer.GetWorldAABB();

    // The drawing matrix has no scale by now; the bounds must not lose it.
    renderer.BoundsChanged();
    // The bounds change must not pass for a move; the transform stays up to date while the bounds
    // are rebuilt.
    EXPECT_FALSE(renderer.IsTransformDirty());
    EXPECT_EQ(renderer.GetWorldAABB(), before);
    EXPECT_FALSE(HasScale(renderer.GetWorldMatrix()));
    EXPECT_FLOAT_EQ(renderer.GetLocalAABB().m_Extent.y, 1.0f);
}

// An equal scale on the three axes stays in the matrix, so the local bounds remain those of the
// mesh. A scale of 2 gives an inverse of 1 / 2 = 0.5, and an extent of 0.5 grows to 1 in world
// space.
TEST_F(RendererPlacement, AUniformParentScalesTheMatrixAndGivesTheInverse)
{
    Transform& parent = TransformOf(MakeRenderer("Parent"));
    parent.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    TestBoxRenderer& renderer = MakeRenderer("R", &parent);

    // The returned box is dropped here; the call brings the cached transform data up to date
    // before it is read below.
    renderer.GetWorldAABB();
    EXPECT_EQ(renderer.GetTransformType(), kUniformScaleTransform);
    EXPECT_FLOAT_EQ(Magnitude(renderer.GetWorldMatrix().GetAxisY()), 2.0f);
    EXPECT_FLOAT_EQ(renderer.GetInverseUniformScale(), 0.5f);
    EXPECT_EQ(renderer.GetLocalAABB(), renderer.meshBounds);
    EXPECT_FLOAT_EQ(renderer.GetWorldAABB().m_Extent.x, 1.0f);
}

// Zero on the three axes is still a uniform scale, but its inverse cannot come from a division,
// which would give infinity. The expected substitute is 1, while the world box collapses to a
// point.
TEST_F(RendererPlacement, AZeroScaleKeepsTheInverseFinite)
{
    Transform& parent = TransformOf(MakeRenderer("Parent"));
    parent.SetLocalScale(Vector3f(0.0f, 0.0f, 0.0f));
    TestBoxRenderer& renderer = MakeRenderer("R", &parent);

    renderer.GetWorldAABB();
    EXPECT_EQ(renderer.GetTransformType(), kUniformScaleTransform);
    EXPECT_TRUE(std::isfinite(renderer.GetInverseUniformScale()));
    EXPECT_EQ(renderer.GetInverseUniformScale(), 1.0f);
    EXPECT_EQ(renderer.GetWorldAABB().m_Extent, Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(RendererPlacement, MovingTheTransformDirtiesTheBounds)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    // Brings the bounds up to date first, so that the dirty flag seen below can only come from the
    // move.
    renderer.GetWorldAABB();
    TransformOf(renderer).SetLocalPosition(Vector3f(0.0f, 7.0f, 0.0f));
    EXPECT_TRUE(renderer.IsTransformDirty());
    EXPECT_EQ(renderer.GetWorldAABB().m_Center, Vector3f(0.0f, 7.0f, 0.0f));
}

// Once subset indices are set, the renderer's own transform no longer places it: neither the
// position of 5 nor the scale of 3 may show up in the bounds or the transform type.
TEST_F(RendererPlacement, AStaticBatchWithoutRootIsPlacedByTheIdentity)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    const uint32_t subsets[] = {0};
    renderer.SetSubsetIndices(subsets, 1);
    TransformOf(renderer).SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    TransformOf(renderer).SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));

    Transform& placing = renderer.GetTransform();
    EXPECT_EQ(&placing, GetIdentityTransform());
    EXPECT_EQ(placing.GetHideFlags(), 13);
    renderer.TransformChanged();
    EXPECT_EQ(renderer.GetWorldAABB().m_Center, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(renderer.GetTransformType(), 0);

    // A root that is gone falls back to the identity too.
    renderer.SetStaticBatchRoot(PPtr<Transform>(-123456));
    EXPECT_EQ(&renderer.GetTransform(), GetIdentityTransform());
    Transform& root = TransformOf(MakeRenderer("Root"));
    renderer.SetStaticBatchRoot(PPtr<Transform>(&root));
    EXPECT_EQ(&renderer.GetTransform(), &root);
    // The renderer returns to its own transform as soon as it has no subset indices, although a
    // batch root was set just before.
    renderer.ClearSubsetIndices();
    EXPECT_EQ(&renderer.GetTransform(), &TransformOf(renderer));
}

TEST_F(RendererPlacement, TheIdentityTransformIsMadeOnceAndForgottenOnDestruction)
{
    CreateIdentityTransform();
    Transform* identity = GetIdentityTransform();
    ASSERT_NE(identity, nullptr);
    CreateIdentityTransform();
    EXPECT_EQ(GetIdentityTransform(), identity);
    EXPECT_LT(identity->GetInstanceID(), 0);
    EXPECT_EQ(identity->GetLocalScale(), Vector3f(1.0f, 1.0f, 1.0f));
    // The ID is saved while the object exists, because the pointer may not be followed after the
    // destruction below.
    const int32_t id = identity->GetInstanceID();
    DestroyIdentityTransform();
    EXPECT_EQ(GetIdentityTransform(), nullptr);
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
}

// The anchor wins over the bounds, and bounds passed in by the caller win over the renderer's own.
// The sources sit at different points, so the result tells which one was used.
TEST_F(RendererPlacement, TheLightProbePositionFallsBackFromAnchorToBoundsToOrigin)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    TransformOf(renderer).SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    Transform& anchor = TransformOf(MakeRenderer("Anchor"));
    anchor.SetLocalPosition(Vector3f(-4.0f, 0.0f, 0.0f));

    Vector3f position;
    renderer.GetLightProbeInterpolationPosition(position);
    EXPECT_EQ(position, Vector3f(1.0f, 2.0f, 3.0f));

    TransformInfo info;
    info.worldAABB = AABB(Vector3f(9.0f, 9.0f, 9.0f), Vector3f(1.0f, 1.0f, 1.0f));
    renderer.GetLightProbeInterpolationPosition(position, &info);
    EXPECT_EQ(position, Vector3f(9.0f, 9.0f, 9.0f));

    renderer.SetLightProbeAnchor(PPtr<Transform>(&anchor));
    renderer.GetLightProbeInterpolationPosition(position, &info);
    EXPECT_EQ(position, Vector3f(-4.0f, 0.0f, 0.0f));

    renderer.SetLightProbeAnchor(PPtr<Transform>());
    // An infinite extent makes the bounds unusable even though their centre is finite, so the
    // origin is expected and not the renderer's position.
    renderer.meshBounds.m_Extent.x = std::numeric_limits<float>::infinity();
    renderer.BoundsChanged();
    renderer.GetLightProbeInterpolationPosition(position);
    EXPECT_EQ(position, Vector3f(0.0f, 0.0f, 0.0f));
}

// Scale kinds, transform-type flags, world queries and the matrix cache.
#include <cmath>
#include <vector>

#include "TransformTestEnvironment.h"

namespace
{
using TransformWorldSpace = TransformFixture;

// One row of the classification table: a local scale and the expected kind as a plain number.
struct ScaleKindCase
{
    Vector3f scale;
    int kind;
};

// Reference result that is built from local matrices alone and takes nothing from the matrix
// cache. It starts with the transform's own matrix and multiplies each ancestor in from the left,
// so a chain R, P, C gives R * P * C.
Matrix4x4f ProductOfLocalMatrices(const Transform& transform)
{
    Matrix4x4f result;
    transform.ComputeLocalMatrix(result);
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        Matrix4x4f local;
        parent->ComputeLocalMatrix(local);
        // The result is both right operand and output here, so the multiplication has to work in
        // place.
        MultiplyMatrices4x4(&local, &result, &result);
    }
    return result;
}
}

TEST(TransformScaleKind, ClassifiesWithTolerance)
{
    // 1.00005 is close enough to 1 to count as no scale, and an all-zero scale still counts as
    // uniform. Among scales with a negative axis the number of negatives decides: one or three
    // give 6, the non-uniform and odd-negative flags together, while two give 2, since a pair of
    // mirrors is only a rotation.
    const ScaleKindCase cases[] = {
        {{1.00005f, 1.0f, 1.0f}, 0}, {{2.0f, 2.0f, 2.0f}, 1},  {{0.0f, 0.0f, 0.0f}, 1},
        {{-1.0f, -1.0f, -1.0f}, 6}, {{-1.0f, 1.0f, 1.0f}, 6}, {{-1.0f, -1.0f, 1.0f}, 2},
        {{1.0f, 2.0f, 3.0f}, 2},
    };
    for (const ScaleKindCase& c : cases)
        EXPECT_EQ(Transform::CalculateScaleKind(c.scale), c.kind) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
}

// The odd-negative flag describes the whole chain, so it must toggle with each mirroring level and
// not simply be collected. The parent mirrors x and the child mirrors z, which leaves the child
// unmirrored but still non-uniform.
TEST_F(TransformWorldSpace, TwoMirrorsCancelInTheChainFlags)
{
    Transform& parent = MakeTransform("P");
    parent.SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));
    Transform& child = MakeTransform("C", &parent);
    child.SetLocalScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f matrix;
    const int flags = child.GetCachedLocalToWorldMatrix(matrix);
    EXPECT_EQ(flags & kOddNegativeScaleTransform, 0);
    EXPECT_EQ(flags & kNonUniformScaleTransform, kNonUniformScaleTransform);
    Matrix4x4f parentMatrix;
    // Asked on its own, the parent keeps its mirror flag; only the child's combined result loses
    // it.
    EXPECT_EQ(parent.GetCachedLocalToWorldMatrix(parentMatrix), kNonUniformScaleTransform | kOddNegativeScaleTransform);
    Vector3f position;
    Quaternionf rotation;
    EXPECT_EQ(child.GetPositionAndRotationWithTransformType(position, rotation), kNonUniformScaleTransform);
}

// Builds 40 levels, more than one query caches, so the result has to be right both for the levels
// it stores and for the part above them that it computes without storing.
TEST_F(TransformWorldSpace, DeepChainFillsTheCacheTopDownWithDeepFallback)
{
    std::vector<Transform*> chain;
    chain.push_back(&MakeTransform("L0"));
    for (int i = 1; i < 40; ++i)
    {
        Transform& level = MakeTransform("L", chain.back());
        level.SetLocalPosition(Vector3f(0.1f * i, 0.0f, 0.5f));
        level.SetLocalEulerAngles(Vector3f(0.0f, 3.0f * i, 1.0f));
        // Levels 7, 14, 21, 28 and 35 get a non-uniform scale, so the matrices carry shear that a
        // plain position, rotation and scale could not reproduce.
        if (i % 7 == 0)
            level.SetLocalScale(Vector3f(1.1f, 1.0f, 0.9f));
        chain.push_back(&level);
    }
    // Building the chain must not have cached anything, or the depth check below would prove
    // nothing about the query.
    for (Transform* level : chain)
        ASSERT_FALSE(level->HasCachedMatrix());

    Matrix4x4f cached;
    // The query starts at depth 39 and leaves depths 8 to 39 cached, which is 32 matrices.
    chain.back()->GetCachedLocalToWorldMatrix(cached);
    EXPECT_TRUE(CompareApproximately(cached, ProductOfLocalMatrices(*chain.back()), 1e-4f));
    // The queried level, its 30 nearest ancestors and the 31st are cached; the 8 above not.
    for (int depth = 0; depth < 40; ++depth)
        EXPECT_EQ(chain[depth]->HasCachedMatrix(), depth >= 8) << depth;
    // This query finds the cache filled and must repeat the first result almost exactly. The
    // comparison with the reference product allows 1e-4, because rounding adds up differently over
    // 40 levels.
    Matrix4x4f again;
    chain.back()->GetCachedLocalToWorldMatrix(again);
    EXPECT_TRUE(CompareApproximately(again, cached, 0.0f + 1e-7f));
}

TEST_F(TransformWorldSpace, ChangesInvalidateOnlyTheChangedSubtree)
{
    Transform& root = MakeTransform("R");
    Transform& parent = MakeTransform("P", &root);
    Transform& child = MakeTransform("C", &parent);
    Transform& grandchild = MakeTransform("G", &child);
    Transform& outside = MakeTransform("O", &root);
    Matrix4x4f matrix;
    // These two queries fill the cache for the whole tree: the first for R, P, C and G, the second
    // for O.
    grandchild.GetCachedLocalToWorldMatrix(matrix);
    outside.GetCachedLocalToWorldMatrix(matrix);

    // G lies two levels below the change, so invalidation has to reach past the direct children.
    // The sibling branch O and the root R do not depend on P and keep their matrices.
    parent.SetLocalPosition(Vector3f(0.0f, 5.0f, 0.0f));
    EXPECT_FALSE(grandchild.HasCachedMatrix());
    EXPECT_TRUE(outside.HasCachedMatrix());
    EXPECT_TRUE(root.HasCachedMatrix());
    grandchild.GetCachedLocalToWorldMatrix(matrix);
    // The other levels have no offset of their own, so the 5 can only come from the refreshed
    // parent matrix.
    EXPECT_FLOAT_EQ(matrix.GetPosition().y, 5.0f);
}

// A scale of 0 on x has no reciprocal. The inverse must answer 0 on that axis instead of infinity
// or NaN, and still map y normally.
TEST_F(TransformWorldSpace, InverseTransformPointThroughAFlatParentGivesZero)
{
    Transform& parent = MakeTransform("P");
    parent.SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    Transform& child = MakeTransform("C", &parent);
    const Vector3f local = child.InverseTransformPoint(Vector3f(3.0f, 2.0f, 1.0f));
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_FLOAT_EQ(local.y, 2.0f);
    EXPECT_TRUE(std::isfinite(local.x));
}

// Compares two routes to the same answers: the point and position queries that start from the
// transform, and the matrices. The parent's scale is uniform, so there is no shear to make them
// differ.
TEST_F(TransformWorldSpace, WorldQueriesAgreeWithTheMatrices)
{
    Transform& parent = MakeTransform("P");
    parent.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    parent.SetLocalEulerAngles(Vector3f(30.0f, 45.0f, 10.0f));
    parent.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    Transform& child = MakeTransform("C", &parent);
    child.SetLocalPosition(Vector3f(0.0f, 1.0f, -1.0f));
    child.SetLocalEulerAngles(Vector3f(0.0f, 20.0f, 0.0f));

    const Matrix4x4f localToWorld = child.GetLocalToWorldMatrix();
    const Vector3f point(0.5f, -1.0f, 2.0f);
    const Vector3f world = child.TransformPoint(point);
    const Vector3f viaMatrix = localToWorld.MultiplyPoint3(point);
    EXPECT_NEAR(world.x, viaMatrix.x, 1e-4f);
    EXPECT_NEAR(world.y, viaMatrix.y, 1e-4f);
    EXPECT_NEAR(world.z, viaMatrix.z, 1e-4f);
    // Going to world space and back must return the starting point, which ties the inverse query
    // to the forward one.
    const Vector3f back = child.InverseTransformPoint(world);
    EXPECT_NEAR(back.x, point.x, 1e-4f);
    EXPECT_NEAR(back.z, point.z, 1e-4f);
    const Vector3f viaInverse = child.GetWorldToLocalMatrix().MultiplyPoint3(world);
    EXPECT_NEAR(viaInverse.y, point.y, 1e-4f);
    EXPECT_NEAR(child.GetPosition().x, localToWorld.GetPosition().x, 1e-4f);
    // The parent's scale of 2 times the child's untouched scale of 1 gives 2 on each axis.
    const Vector3f lossy = child.GetWorldScaleLossy();
    EXPECT_NEAR(lossy.x, 2.0f, 1e-4f);
    EXPECT_NEAR(lossy.z, 2.0f, 1e-4f);

    // Setting a world position lands there.
    child.SetPosition(Vector3f(4.0f, 4.0f, 4.0f));
    EXPECT_NEAR(child.GetPosition().y, 4.0f, 1e-4f);
}

TEST_F(TransformWorldSpace, RotationEdgeCases)
{
    Transform& transform = MakeTransform("T");
    const Vector3f euler = transform.GetLocalEulerAngles();
    EXPECT_EQ(euler.x, 0.0f);
    EXPECT_EQ(euler.y, 0.0f);
    EXPECT_EQ(euler.z, 0.0f);
    // A quaternion of length zero cannot be normalized, so the setter is expected to store the
    // identity instead.
    transform.SetRotation(Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity());
    transform.SetLocalEulerAngles(Vector3f(0.0f, 90.0f, 0.0f));
    EXPECT_NEAR(transform.GetLocalEulerAngles().y, 90.0f, 1e-3f);
    // A quarter turn about world y moves x onto -z.
    const Vector3f direction = transform.TransformDirection(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(direction.z, -1.0f, 1e-5f);
}

TEST_F(TransformWorldSpace, SplitScaleSeparatesNonUniformScale)
{
    Transform& parent = MakeTransform("P");
    parent.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    parent.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    Transform& child = MakeTransform("C", &parent);
    Matrix4x4f world, scale;
    float uniform = 0.0f;
    // A purely uniform chain reports its factor through the float, 2 * 1 = 2, and leaves the scale
    // matrix at its default.
    EXPECT_EQ(child.CalculateTransformMatrixSplitScale(world, scale, uniform), kUniformScaleTransform);
    EXPECT_FLOAT_EQ(uniform, 2.0f);
    EXPECT_TRUE(CompareApproximately(scale, Matrix4x4f()));

    child.SetLocalScale(Vector3f(1.0f, 3.0f, 1.0f));
    // With a non-uniform level the roles change: the float becomes 1 and the matrix carries the
    // whole scale, (2, 2, 2) * (1, 3, 1) = (2, 6, 2). The world matrix then has to be free of
    // scale, or it would be applied twice.
    EXPECT_EQ(child.CalculateTransformMatrixSplitScale(world, scale, uniform), kNonUniformScaleTransform);
    EXPECT_FLOAT_EQ(uniform, 1.0f);
    EXPECT_NEAR(scale.Get(1, 1), 6.0f, 1e-4f);
    EXPECT_NEAR(scale.Get(0, 0), 2.0f, 1e-4f);
    EXPECT_TRUE(CompareApproximately(world, child.GetLocalToWorldMatrixNoScale()));
    Matrix4x4f worldScale;
    child.GetWorldScaleMatrix(worldScale);
    EXPECT_NEAR(worldScale.Get(1, 1), 6.0f, 1e-4f);
}

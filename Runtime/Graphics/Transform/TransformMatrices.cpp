// Matrices: the local matrix, the cached local-to-world matrix filled top-down
// along a chain of at most 32 entries, the deep fallback, and the derived
// matrices renderers and scripts ask for.
//
// Sections: transform-type flags; local and cached matrices; derived matrices.
#include <cmath>

#include "Runtime/Graphics/Transform/Transform.h"

// ---- Transform-type flags --------------------------------------------------------------------
int Transform::NormalizeTransformType(int flags, const Transform& transform)
{
    // The incoming flags are an OR over several levels, which shows that some level mirrors but
    // not how many. With mirrors on two levels, flags of 6 come out as 2; with three, they stay 6.
    if ((flags & kOddNegativeScaleTransform) != 0)
    {
        // Two mirrors cancel: recount along the chain.
        int mirrors = 0;
        for (const Transform* level = &transform; level != nullptr; level = level->GetParent())
            mirrors += (level->m_ScaleKind & kOddNegativeScaleTransform) != 0 ? 1 : 0;
        flags &= ~kOddNegativeScaleTransform;
        if ((mirrors & 1) != 0)
            flags |= kOddNegativeScaleTransform;
    }
    // Non-uniform scale on one level makes the whole product non-uniform, so the two bits never
    // leave here together: 3 becomes 2.
    if ((flags & kNonUniformScaleTransform) != 0)
        flags &= ~kUniformScaleTransform;
    return flags;
}

// ---- Local and cached matrices -----------------------------------------------------------------
int Transform::ComputeLocalMatrix(Matrix4x4f& out) const
{
    // m_ScaleKind decides whether m_LocalScale is read at all. Whoever writes the scale without
    // notification must also call RecalculateScaleKind, or the new scale may be ignored here.
    if (m_ScaleKind == kNoScaleTransform)
        out.SetTR(m_LocalPosition, m_LocalRotation);
    else
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m_ScaleKind;
}

// Walks up to the nearest valid cache, then multiplies back down and caches each level on the way,
// so later queries for siblings can start from a shared parent.
int Transform::GetCachedLocalToWorldMatrix(Matrix4x4f& out) const
{
    if (m_HasCachedMatrix)
    {
        out = m_CachedLocalToWorld;
        return m_CachedTransformType;
    }

    // Entry 0 is this transform, then its uncached ancestors; top is the valid
    // cache above them, or null above the root.
    const Transform* chain[kMatrixCacheChainLength];
    int count = 0;
    const Transform* top = nullptr;
    const Transform* current = this;
    for (;;)
    {
        chain[count++] = current;
        const Transform* parent = current->GetParent();
        if (parent == nullptr)
            break;
        if (parent->m_HasCachedMatrix)
        {
            top = parent;
            break;
        }
        // Stopping at 31 keeps the chain inside its array and leaves the next ancestor to the deep
        // path. With 40 uncached levels, the chain takes this transform and 30 ancestors, the 32nd
        // level is computed deep, and that walk covers the remaining 8.
        if (count == kMatrixCacheChainLength - 1)
        {
            parent->ComputeDeepLocalToWorldMatrix();
            top = parent;
            break;
        }
        current = parent;
    }

    const Matrix4x4f* above = top ? &top->m_CachedLocalToWorld : nullptr;
    int aboveFlags = top ? top->m_CachedTransformType : 0;
    int accumulated = 0;
    // Runs from the highest entry down, because each level multiplies its local matrix by the
    // finished world matrix of the one above.
    for (int i = count - 1; i >= 0; --i)
    {
        const Transform& level = *chain[i];
        Matrix4x4f local;
        accumulated |= level.ComputeLocalMatrix(local);
        if (above != nullptr)
            MultiplyMatrices4x4(above, &local, &level.m_CachedLocalToWorld);
        else
            level.m_CachedLocalToWorld = local;
        // The type is normalized for each level, since every level keeps its own cache and the
        // number of mirrors above it differs.
        level.m_CachedTransformType = static_cast<uint8_t>(NormalizeTransformType(accumulated | aboveFlags, level));
        level.m_HasCachedMatrix = 1;
        above = &level.m_CachedLocalToWorld;
        aboveFlags = level.m_CachedTransformType;
    }

    out = m_CachedLocalToWorld;
    return m_CachedTransformType;
}

// Uses constant stack space whatever the depth: it multiplies upwards from this level in a loop,
// with no chain array and no recursion.
void Transform::ComputeDeepLocalToWorldMatrix() const
{
    if (m_HasCachedMatrix)
        return;
    Matrix4x4f result;
    int flags = ComputeLocalMatrix(result);
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        // A cached ancestor already includes everything above it, so the walk can end here.
        if (parent->m_HasCachedMatrix)
        {
            MultiplyMatrices4x4(&parent->m_CachedLocalToWorld, &result, &result);
            flags |= parent->m_CachedTransformType;
            break;
        }
        Matrix4x4f local;
        flags |= parent->ComputeLocalMatrix(local);
        MultiplyMatrices4x4(&local, &result, &result);
    }
    // Only this level is cached; the ancestors passed stay as they were.
    m_CachedLocalToWorld = result;
    // The recount starts at this transform and goes to the root, so it stays right even when the
    // walk stopped at a cached ancestor whose flags were already normalized.
    m_CachedTransformType = static_cast<uint8_t>(NormalizeTransformType(flags, *this));
    m_HasCachedMatrix = 1;
}

// ---- Derived matrices ----------------------------------------------------------------------------
Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f result;
    GetCachedLocalToWorldMatrix(result);
    return result;
}

// Built from the local fields at every level up to the root; the matrix cache is neither read nor
// filled, so each call costs the full depth.
Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f result;
    result.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_ScaleKind != kNoScaleTransform)
    {
        Matrix4x4f inverseScale;
        // An axis with almost no scale gets 0 instead of a huge or infinite factor. A scale of (2,
        // 0, 4) gives (0.5, 0, 0.25), so the result is no true inverse along the flattened axis.
        inverseScale.SetScale(Vector3f(std::fabs(m_LocalScale.x) > 1e-5f ? 1.0f / m_LocalScale.x : 0.0f,
                                       std::fabs(m_LocalScale.y) > 1e-5f ? 1.0f / m_LocalScale.y : 0.0f,
                                       std::fabs(m_LocalScale.z) > 1e-5f ? 1.0f / m_LocalScale.z : 0.0f));
        // Inverting reverses the order: the local matrix scales first and moves last, so here the
        // move and rotation are undone first and the scale is applied on the left.
        MultiplyMatrices4x4(&inverseScale, &result, &result);
    }
    if (const Transform* parent = GetParent())
    {
        const Matrix4x4f parentWorldToLocal = parent->GetWorldToLocalMatrix();
        // The same reversal holds between levels: the parent's inverse takes the world point into
        // parent space before this level's inverse is applied.
        MultiplyMatrices4x4(&result, &parentWorldToLocal, &result);
    }
    return result;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f result;
    result.SetTR(position, rotation);
    return result;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f result;
    result.SetTRInverse(position, rotation);
    return result;
}

namespace
{
// The scale and shear left when the world rotation and position are taken out.
void ExtractScaleMatrix(const Matrix4x4f& worldToLocalNoScale, const Matrix4x4f& localToWorld, Matrix4x4f& out)
{
    // With the unscaled world matrix undone on the left, only the scale and shear of localToWorld
    // remain. Clearing the position then drops any offset left by rounding.
    MultiplyMatrices4x4(&worldToLocalNoScale, &localToWorld, &out);
    out.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
}
}

// Splits the world matrix in one of two ways. Without non-uniform scale, world keeps its scale,
// scale is identity and uniformScale is the product along the chain. Otherwise world holds only
// position and rotation, scale holds the rest and uniformScale is 1.
int Transform::CalculateTransformMatrixSplitScale(Matrix4x4f& world, Matrix4x4f& scale, float& uniformScale) const
{
    int flags = ComputeLocalMatrix(world);
    uniformScale = m_LocalScale.x;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        Matrix4x4f local;
        flags |= parent->ComputeLocalMatrix(local);
        MultiplyMatrices4x4(&local, &world, &world);
        // Only x is multiplied, which is enough because the product is kept only when no level is
        // non-uniform. A local scale of 2 under a parent of 3 gives 6.
        uniformScale *= parent->m_LocalScale.x;
    }
    flags = NormalizeTransformType(flags, *this);

    if ((flags & kNonUniformScaleTransform) == 0)
    {
        scale.SetIdentity();
        return flags;
    }
    const Matrix4x4f noScaleInverse = GetWorldToLocalMatrixNoScale();
    // Must run before world is replaced below, since the scale is extracted from the full matrix.
    ExtractScaleMatrix(noScaleInverse, world, scale);
    world = GetLocalToWorldMatrixNoScale();
    uniformScale = 1.0f;
    return flags;
}

int Transform::GetWorldScaleMatrix(Matrix4x4f& out) const
{
    Matrix4x4f localToWorld;
    const int flags = GetCachedLocalToWorldMatrix(localToWorld);
    // Without a scale bit the answer is identity, which saves walking the chain for the unscaled
    // inverse.
    if ((flags & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
    {
        out.SetIdentity();
        return flags;
    }
    ExtractScaleMatrix(GetWorldToLocalMatrixNoScale(), localToWorld, out);
    return flags;
}

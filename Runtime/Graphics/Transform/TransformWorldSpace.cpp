// World space from the local values: scale kinds, world queries (always walked
// up the chain, never read from the cached matrix) and the setters with their
// change masks.
//
// Sections: scale kind; world queries; setters.
#include <cmath>

#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/Rotation.h"

namespace
{
// The tolerance is absolute, not relative to the size of the scale: (1, 1.00005, 1) still counts
// as unscaled, while (1000, 1000.01, 1000) is non-uniform.
const float kScaleTolerance = 1e-4f;
const float kDegreesToRadians = 0.017453294f;
const float kRadiansToDegrees = 57.295776f;

// Below a length of 1e-5 a division would only magnify rounding noise, or divide by zero, so such
// a quaternion becomes the identity.
Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    return length < 1e-5f ? Quaternionf::identity() : q / length;
}

// The cut-off is on the absolute value, so a mirrored factor keeps its sign: -2 gives -0.5.
float InverseSafe(float s)
{
    return std::fabs(s) > 1e-5f ? 1.0f / s : 0.0f;
}

// The angle is in radians and the axis must have length 1, or the result is not a unit quaternion.
// A turn of pi about y gives about (0, 1, 0, 0).
Quaternionf AxisAngle(const Vector3f& unitAxis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(angle * 0.5f));
}
}

// ---- Scale kind --------------------------------------------------------------------------------
int Transform::CalculateScaleKind(const Vector3f& s)
{
    const bool uniform = std::fabs(s.x - s.y) < kScaleTolerance && std::fabs(s.y - s.z) < kScaleTolerance;
    if (uniform)
    {
        // Testing x alone is enough, since y and z already match it within the tolerance.
        if (std::fabs(s.x - 1.0f) < kScaleTolerance)
            return kNoScaleTransform;
        // A uniform mirror cannot be folded into one scale factor.
        return s.x >= 0.0f ? kUniformScaleTransform : kNonUniformScaleTransform | kOddNegativeScaleTransform;
    }
    // The sign of the product tells whether an odd number of axes is mirrored: (-1, 2, 3) gives -6
    // and sets the flag, (-1, -2, 3) gives 6 and does not. A zero factor counts as not mirrored.
    return s.x * s.y * s.z >= 0.0f ? kNonUniformScaleTransform
                                   : kNonUniformScaleTransform | kOddNegativeScaleTransform;
}

// Must run after a write to m_LocalScale: InverseTransformPoint skips the scale step when the
// stored kind says there is none.
void Transform::RecalculateScaleKind()
{
    m_ScaleKind = static_cast<uint8_t>(CalculateScaleKind(m_LocalScale));
}

// ---- World queries -------------------------------------------------------------------------------
Vector3f Transform::GetPosition() const
{
    // Works outward from the local position; at each level the parent's scale applies first, then
    // its rotation, then its offset. Under an unrotated parent at (10, 0, 0) with scale 2, local
    // (1, 0, 0) becomes (2, 0, 0) and then (12, 0, 0).
    Vector3f position = m_LocalPosition;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        position = RotateVectorByQuat(parent->m_LocalRotation, Scale(parent->m_LocalScale, position)) +
                   parent->m_LocalPosition;
    return position;
}

Quaternionf Transform::GetRotation() const
{
    // A parent's rotation goes on the left because it acts after the ones below it. Scale is left
    // out, so mirroring does not show in the result.
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        rotation = parent->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        position = RotateVectorByQuat(parent->m_LocalRotation, Scale(parent->m_LocalScale, position)) +
                   parent->m_LocalPosition;
        rotation = parent->m_LocalRotation * rotation;
    }
}

int Transform::GetPositionAndRotationWithTransformType(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    int flags = m_ScaleKind;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        position = RotateVectorByQuat(parent->m_LocalRotation, Scale(parent->m_LocalScale, position)) +
                   parent->m_LocalPosition;
        rotation = parent->m_LocalRotation * rotation;
        // One non-uniform or mirrored level anywhere up the chain marks the whole result. The bits
        // may mix kinds from several levels, so they go through NormalizeTransformType before they
        // are returned.
        flags |= parent->m_ScaleKind;
    }
    return NormalizeTransformType(flags, *this);
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f result = point;
    // Unlike GetPosition, the walk starts at this object, so its own scale and rotation count too;
    // the point (0, 0, 0) gives the same result as GetPosition.
    for (const Transform* level = this; level != nullptr; level = level->GetParent())
        result = RotateVectorByQuat(level->m_LocalRotation, Scale(level->m_LocalScale, result)) +
                 level->m_LocalPosition;
    return result;
}

// Undoes TransformPoint by recursing to the root first, then removing offset, rotation and scale
// at each level on the way back. For an unrotated root at (10, 0, 0) with scale 2, (12, 0, 0)
// becomes (2, 0, 0) and then (1, 0, 0).
Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    Vector3f result = point;
    if (const Transform* parent = GetParent())
        result = parent->InverseTransformPoint(result);
    // The conjugate equals the inverse only for a unit quaternion, so this step relies on a
    // normalized local rotation.
    result = RotateVectorByQuat(Conjugate(m_LocalRotation), result - m_LocalPosition);
    // A flattened axis maps to 0 instead of infinity.
    if (m_ScaleKind != kNoScaleTransform)
        result = Scale(result, Vector3f(InverseSafe(m_LocalScale.x), InverseSafe(m_LocalScale.y),
                                        InverseSafe(m_LocalScale.z)));
    return result;
}

// Position and scale have no effect here, so a unit rotation keeps the length of the direction.
Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

Vector3f Transform::GetLocalEulerAngles() const
{
    Vector3f euler;
    QuaternionToEuler(NormalizeOrIdentity(m_LocalRotation), euler);
    return euler * kRadiansToDegrees;
}

Matrix3f Transform::GetWorldRotationAndScale() const
{
    Matrix3f local;
    QuaternionToMatrix3x3(m_LocalRotation, local);
    Matrix3f scale;
    scale.SetScale(m_LocalScale);
    local.MultiplyInPlace(scale);
    if (const Transform* parent = GetParent())
    {
        // Parents multiply from the left, down from the root. A rotated child under a
        // non-uniformly scaled parent brings shear into the product.
        Matrix3f result = parent->GetWorldRotationAndScale();
        result.MultiplyInPlace(local);
        return result;
    }
    return local;
}

Matrix3f Transform::GetWorldScaleAndShear() const
{
    Matrix3f result;
    // Taking the world rotation off the left leaves scale plus any shear; an unscaled chain gives
    // the identity.
    QuaternionToMatrix3x3(Conjugate(GetRotation()), result);
    result.MultiplyInPlace(GetWorldRotationAndScale());
    return result;
}

// Exact only while the matrix is diagonal, since the shear terms outside the diagonal are dropped.
Vector3f Transform::GetWorldScaleLossy() const
{
    const Matrix3f m = GetWorldScaleAndShear();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

// ---- Setters ---------------------------------------------------------------------------------------
void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetPosition(const Vector3f& position)
{
    const Transform* parent = GetParent();
    m_LocalPosition = parent ? parent->InverseTransformPoint(position) : position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeOrIdentity(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    const Transform* parent = GetParent();
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one.
    m_LocalRotation = NormalizeOrIdentity(parent ? Conjugate(parent->GetRotation()) * rotation : rotation);
    SendTransformChanged(kRotationChanged);
}

// Stores the product as it is, so the caller must pass a unit rotation: the inverse queries use
// the conjugate as the inverse.
void Transform::SetRotationUnnormalized(const Quaternionf& rotation)
{
    const Transform* parent = GetParent();
    m_LocalRotation = parent ? Conjugate(parent->GetRotation()) * rotation : rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * kDegreesToRadians));
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    // Comes before the notification, so that whatever reacts to it finds a kind that matches the
    // new scale.
    RecalculateScaleKind();
    SendTransformChanged(kScaleChangeMask);
}

// Sends no change message; the caller has to do that, as SetPositionAndRotation does with a single
// message for both values.
void Transform::SetPositionAndRotationNoNotify(const Vector3f& position, const Quaternionf& rotation)
{
    const Transform* parent = GetParent();
    if (parent != nullptr)
    {
        m_LocalPosition = parent->InverseTransformPoint(position);
        m_LocalRotation = NormalizeOrIdentity(Conjugate(parent->GetRotation()) * rotation);
    }
    else
    {
        m_LocalPosition = position;
        m_LocalRotation = NormalizeOrIdentity(rotation);
    }
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationNoNotify(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationUnnormalized(const Vector3f& position, const Quaternionf& rotation)
{
    const Transform* parent = GetParent();
    m_LocalPosition = parent ? parent->InverseTransformPoint(position) : position;
    m_LocalRotation = parent ? Conjugate(parent->GetRotation()) * rotation : rotation;
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

// Moves the object by the gap between the target and where the local point lies now. On one axis,
// with the object at 5, the point at 7 and the target at 10, the new position is 10 - 7 + 5 = 8.
void Transform::MoveLocalPointTo(const Vector3f& worldTarget, const Vector3f& localPoint)
{
    SetPosition(worldTarget - TransformPoint(localPoint) + GetPosition());
}

void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    // The axis is brought into the object's own space, which is why the turn is multiplied on the
    // right below. The position stays as it is, so the object turns in place.
    const Vector3f localAxis = InverseTransformDirection(worldAxis);
    // The test is on the squared length, so an axis shorter than about 0.0032 changes nothing and
    // sends nothing.
    if (SqrMagnitude(localAxis) <= 1e-5f)
        return;
    m_LocalRotation = NormalizeOrIdentity(m_LocalRotation * AxisAngle(Normalize(localAxis), angle));
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAroundLocal(const Vector3f& localAxis, float angle)
{
    if (SqrMagnitude(localAxis) <= 1e-5f)
        return;
    // Multiplied on the left, the turn takes its axis in the parent's space, not in the object's
    // own.
    m_LocalRotation = NormalizeOrIdentity(AxisAngle(Normalize(localAxis), angle) * m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalScaleFromWorldMatrix(const Matrix3f& worldRotationAndScale)
{
    // With the local scale at 1, the query below yields the parents' matrix times the local
    // rotation, and its inverse times the target leaves just the local scale: parent scale 2 and
    // target 6 give 3. The local rotation must therefore be final before this call.
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3f inverse = GetWorldRotationAndScale();
    // A parent with a zero scale component has no inverse: zeros, so scale 0.
    inverse.Invert();
    inverse.MultiplyInPlace(worldRotationAndScale);
    // Skew that the new parent's scale cannot express is dropped.
    m_LocalScale = Vector3f(inverse.Get(0, 0), inverse.Get(1, 1), inverse.Get(2, 2));
    RecalculateScaleKind();
    SendTransformChanged(kScaleChangeMask);
}

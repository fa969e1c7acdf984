#pragma once
// Transform: places a game object in the scene (rotation, position and scale
// relative to a parent) and holds the ordered list of child transforms.
//
// Sections: the class (hierarchy; world queries; setters; matrices; change
// notification; fields); hierarchy functions and path lookups; transfers.
// Implementations: Transform.cpp (life cycle, class, consistency),
// TransformHierarchy.cpp, TransformWorldSpace.cpp, TransformMatrices.cpp,
// TransformChangeNotification.cpp, TransformTransfers.cpp.

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// Bits of a change mask.
enum TransformChangeMask : int
{
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kParentChanged = 32,
    // What a scale setter reports: the world position and rotation of anything
    // below move with a scale too.
    kScaleChangeMask = kPositionChanged | kRotationChanged | kScaleChanged,
    kAllLocalAndParentChanged = kScaleChangeMask | kParentChanged,
};

// Classification of a world matrix.
enum TransformTypeFlags : uint8_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4,
};

// Supported-message bit of a game object whose components listen for changes.
enum : uint32_t { kSupportsTransformChanged = 8 };

// SetParent flags.
enum : int { kWorldPositionStays = 1 };

class Transform : public Component
{
    DECLARE_OBJECT_CLASS(Transform, kTransformClassID, Component)
public:
    using TransformComList = std::vector<DeferredObjectPtr<Transform>, STLAllocator<DeferredObjectPtr<Transform>, kMemTransform>>;
    using iterator = TransformComList::iterator;
    // Depth of the chain filled in one cached-matrix query.
    enum : int { kMatrixCacheChainLength = 32 };

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    void Reset() override;
    void FinishLoad(int mode) override;
    void CheckConsistency() override;
    uint32_t GetSupportedMessages() override;
    void SupportedMessagesDidChange(uint32_t mask) override;

    // ---- Hierarchy ----
    Transform* GetParent() const { return m_Father.Get(); }
    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
    Transform& GetChild(int index) const { return *m_Children[index].Get(); }
    Transform* GetChildPtr(int index) const { return m_Children[index].Get(); }
    TransformComList& GetChildrenInternal() { return m_Children; }
    DeferredObjectPtr<Transform>& GetParentReferenceInternal() { return m_Father; }
    iterator begin() { return m_Children.begin(); }
    iterator end() { return m_Children.end(); }

    bool SetParent(Transform* newParent, int flags = kWorldPositionStays);
    void RemoveFromParent();
    iterator FindChild(const Transform* child);
    Transform& GetRoot();
    int CountParents() const;
    // Null when nothing matches; never loud.
    static Transform* FindRelativeTransformWithPath(Transform& start, const char* path);

    // ---- World queries (walk the chain; the cache is not read) ----
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    int GetPositionAndRotationWithTransformType(Vector3f& position, Quaternionf& rotation) const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    Vector3f GetLocalEulerAngles() const;
    Matrix3f GetWorldRotationAndScale() const;
    Matrix3f GetWorldScaleAndShear() const;
    Vector3f GetWorldScaleLossy() const;

    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    int GetScaleKind() const { return m_ScaleKind; }
    bool HasChangeListeners() const { return m_HasChangeListeners != 0; }
    bool HasCachedMatrix() const { return m_HasCachedMatrix != 0; }

    // ---- Setters (each sends its change mask) ----
    void SetLocalPosition(const Vector3f& position);
    void SetPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationUnnormalized(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    void SetLocalScale(const Vector3f& scale);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationUnnormalized(const Vector3f& position, const Quaternionf& rotation);
    // No mask and no invalidation: for callers that notify themselves.
    void SetPositionAndRotationNoNotify(const Vector3f& position, const Quaternionf& rotation);
    void MoveLocalPointTo(const Vector3f& worldTarget, const Vector3f& localPoint);
    void RotateAround(const Vector3f& worldAxis, float angle);
    void RotateAroundLocal(const Vector3f& localAxis, float angle);
    void SetLocalScaleFromWorldMatrix(const Matrix3f& worldRotationAndScale);

    // For writers of the fields that send their own mask afterwards.
    void SetLocalPositionWithoutNotification(const Vector3f& position) { m_LocalPosition = position; }
    void SetLocalRotationWithoutNotification(const Quaternionf& rotation) { m_LocalRotation = rotation; }
    void SetLocalScaleWithoutNotification(const Vector3f& scale) { m_LocalScale = scale; }
    void RecalculateScaleKind();
    static int CalculateScaleKind(const Vector3f& scale);

    // ---- Matrices ----
    int ComputeLocalMatrix(Matrix4x4f& out) const;
    int GetCachedLocalToWorldMatrix(Matrix4x4f& out) const;
    Matrix4x4f GetLocalToWorldMatrix() const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    int CalculateTransformMatrixSplitScale(Matrix4x4f& world, Matrix4x4f& scale, float& uniformScale) const;
    int GetWorldScaleMatrix(Matrix4x4f& out) const;
    void ComputeDeepLocalToWorldMatrix() const;
    static int NormalizeTransformType(int flags, const Transform& transform);
    // This transform and every descendant.
    void InvalidateCachedMatrices();

    // ---- Change notification ----
    void SendTransformChanged(int mask);
    void BroadcastMessageAny(const MessageIdentifier& message, MessageData& data);

    DECLARE_OBJECT_SERIALIZE()

private:
    // True when following the parents from here comes back here (damaged data).
    bool IsOwnAncestor() const;
    void CutAncestorLoop();
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    mutable Matrix4x4f m_CachedLocalToWorld;
    mutable uint8_t m_CachedTransformType;
    mutable uint8_t m_HasCachedMatrix;
    uint8_t m_ScaleKind;
    uint8_t m_HasChangeListeners;
    TransformComList m_Children;
    DeferredObjectPtr<Transform> m_Father;
};

// ---- Hierarchy functions and path lookups -------------------------------------------------------
Transform* GetTransform(const GameObject& gameObject);
// True when transform is possibleAncestor or lies below it.
bool IsChildOrSameTransform(const Transform& transform, const Transform& possibleAncestor);
// The Transform of the first active game object matching path.
Transform* FindActiveGameObjectWithPath(const char* path);

DECLARE_CLASS_ENTRY(Transform)

// Sections: class and hierarchy hooks; life cycle; consistency after loading;
// supported messages.
#include "Runtime/Graphics/Transform/Transform.h"

#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/Transform/TransformLog.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Class and hierarchy hooks ---------------------------------------------------------------
namespace
{
class TransformHierarchy : public GameObjectHierarchy
{
public:
    GameObject* GetParent(const GameObject& gameObject) override;
    int GetChildCount(const GameObject& gameObject) override;
    GameObject* GetChild(const GameObject& gameObject, int index) override;
};

GameObject* TransformHierarchy::GetParent(const GameObject& gameObject)
{
    Transform* transform = GetTransform(gameObject);
    Transform* parent = transform ? transform->GetParent() : nullptr;
    return parent ? parent->GetGameObjectPtr() : nullptr;
}

int TransformHierarchy::GetChildCount(const GameObject& gameObject)
{
    Transform* transform = GetTransform(gameObject);
    return transform ? transform->GetChildrenCount() : 0;
}

GameObject* TransformHierarchy::GetChild(const GameObject& gameObject, int index)
{
    Transform* child = GetTransform(gameObject)->GetChildPtr(index);
    return child ? child->GetGameObjectPtr() : nullptr;
}

TransformHierarchy gTransformHierarchy;
}

Object* Transform::Produce(MemoryLabel label, ObjectCreationMode mode)
{
    return ProduceObjectOfClass<Transform, kConcreteClass>(label, mode);
}

// Registering the class is what gives game objects their hierarchy.
void Transform::RegisterNativeClassStatic()
{
    RegisterNativeClassOf<Transform, kConcreteClass>();
    SetGameObjectHierarchy(&gTransformHierarchy);
}

void RegisterNativeClass_Transform()
{
    Transform::RegisterNativeClassStatic();
}

int RegisterClass_Transform()
{
    RegisterInitializeClass(Transform::kClassID, &RegisterNativeClass_Transform, nullptr, nullptr, nullptr);
    return Transform::kClassID;
}

Transform* GetTransform(const GameObject& gameObject)
{
    // The pair's class ID comes from the file: a damaged one may name an
    // object of another class, which is no Transform.
    return DynamicCast<Transform>(FindComponentOfExactClass(gameObject, Transform::kClassID));
}

// ---- Life cycle -------------------------------------------------------------------------------------
Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_LocalPosition(0.0f, 0.0f, 0.0f), m_LocalScale(0.0f, 0.0f, 0.0f),
      m_CachedTransformType(0), m_HasCachedMatrix(0), m_ScaleKind(0), m_HasChangeListeners(0)
{
}

// Links are undone by whoever destroys the hierarchy, before the objects go.
Transform::~Transform() {}

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    RecalculateScaleKind();
    m_HasCachedMatrix = 0;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kAllLocalAndParentChanged);
}

// Damaged data can make a transform its own ancestor; every walk of the
// hierarchy would then run forever, so the loop is cut at this transform,
// which becomes a root.
void Transform::CutAncestorLoop()
{
    if (!IsOwnAncestor())
        return;
    TransformErrorObject("CheckConsistency: Transform is its own ancestor", GetInstanceID());
    if (Transform* parent = GetParent())
    {
        TransformComList::iterator found = parent->FindChild(this);
        if (found != parent->end())
            parent->m_Children.erase(found);
    }
    m_Father = DeferredObjectPtr<Transform>();
}

void Transform::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // Loads cut the loop in their consistency pass; copies of state (and any
    // awake without that pass) are cut here, before the matrices below walk
    // the hierarchy.
    CutAncestorLoop();
    InvalidateCachedMatrices();
    // Loaders awake with bit 0 set: the read already classified the scale.
    if ((mode & 1) == 0)
    {
        RecalculateScaleKind();
        SendTransformChanged(kScaleChangeMask);
    }
}

// ---- Consistency after loading --------------------------------------------------------------------
namespace
{
// Exponent bits all ones: infinity or NaN.
void ZeroIfNotFinite(float& value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    if ((bits & 0x7F800000u) == 0x7F800000u)
        value = 0.0f;
}
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();

    float* fields[10] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                         &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                         &m_LocalScale.x,    &m_LocalScale.y,    &m_LocalScale.z};
    for (float* field : fields)
        ZeroIfNotFinite(*field);

    const float length = Magnitude(m_LocalRotation);
    m_LocalRotation = length < 1e-5f ? Quaternionf::identity() : m_LocalRotation / length;

    CutAncestorLoop();

    if (Transform* parent = GetParent())
    {
        if (parent->FindChild(this) == parent->end())
            parent->m_Children.push_back(DeferredObjectPtr<Transform>(this));
    }

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Get();
        if (child == nullptr)
        {
            TransformErrorObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->GetParent() != this)
        {
            TransformErrorObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        ++i;
    }
}

// ---- Supported messages -------------------------------------------------------------------------------
uint32_t Transform::GetSupportedMessages()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return 0;
    const MessageHandler& handler = GetMessageHandler();
    const int messageID = kOnTransformChanged.messageID;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (handler.HasMessageCallback(gameObject->GetComponentClassIDAtIndex(i), messageID))
            return kSupportsTransformChanged;
    }
    return 0;
}

void Transform::SupportedMessagesDidChange(uint32_t mask)
{
    m_HasChangeListeners = (mask & kSupportsTransformChanged) != 0 ? 1 : 0;
}

/*
 * Builds the object model the native animation tests run on, and the fixture that fills and
 * empties it. StartObjectModel runs once per process and registers the classes, their message
 * callbacks and the notification manager. The callbacks write what the doubles hear into two
 * process-wide lists, which the tests read as text. SetUp clears those lists, the Make functions
 * create objects in a usable state, and TearDown destroys game objects before it sweeps up the
 * rest.
 */
#include "AnimationTestEnvironment.h"

#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/TestSupport/TestEnvironment.h"

// A static inside the function is built on first use, so it is there however early another file
// asks for it.
std::vector<std::string>& HeardMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

std::vector<std::string>& HeardTransformChanges()
{
    static std::vector<std::string> changes;
    return changes;
}

// These strings are the attribute names by which a curve addresses a field, so renaming one breaks
// the tests that use it. The counter refreshes is left out and so is not part of the transferred
// data.
void FieldHolder::VirtualRedirectTransfer(TypeTreeTransfer& transfer)
{
    transfer.Transfer("m_Value", m_Value);
    transfer.Transfer("m_Switch", m_Switch);
    transfer.Transfer("m_Byte", m_Byte, 0x100);
    // A bool and a byte come before; the alignment brings the int that follows back to its
    // boundary.
    transfer.Align();
    transfer.Transfer("m_Count", m_Count);
}

namespace
{
// StartObjectModel passes the number of rows as a template argument, so a new row needs that
// number raised.
const ClassDoubleRecord kDoubles[] = {
    {kClipUserClassID, "ClipUser", NamedObject::kClassID, &ProduceDouble<ClipUser>},
};

void RecordMessage(Object* receiver, int messageID, MessageData&)
{
    HeardMessages().push_back(GetMessageHandler().GetMessageName(messageID) + std::string(" ") + receiver->GetName());
}

// The mask travels as the message's integer, which is why this callback is registered with an int
// parameter and the other with none.
void RecordTransformChange(Object* receiver, int, MessageData& data)
{
    HeardTransformChanges().push_back(std::string(static_cast<Component*>(receiver)->GetName()) + " " +
                                      std::to_string(static_cast<int>(data.data)));
}

template <class T>
void RegisterComponentDouble(const char* name)
{
    RegisterNativeClass(T::kClassID, Component::kClassID, name, sizeof(T), &ProduceDouble<T>, false);
}
void RegisterFieldHolder() { RegisterComponentDouble<FieldHolder>("FieldHolder"); }
void RegisterTransformListener() { RegisterComponentDouble<TransformListener>("TransformListener"); }
// An entry does not register the class itself. It hands over the function that will, and returns
// the class ID.
int FieldHolderEntry()
{
    RegisterInitializeClass(FieldHolder::kClassID, &RegisterFieldHolder, nullptr, nullptr, nullptr);
    return FieldHolder::kClassID;
}
int TransformListenerEntry()
{
    RegisterInitializeClass(TransformListener::kClassID, &RegisterTransformListener, nullptr, nullptr, nullptr);
    return TransformListener::kClassID;
}

// The order counts: classes are registered and initialised first, then callbacks are added to
// them, and the handler table is built from the finished set. Only then is an object created.
void StartObjectModel()
{
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(&RegisterClass_TimeManager)
        .Add(kAnimationEntries, kAnimationEntryCount)
        .Add(ClassDoubleEntries<kDoubles, 1>())
        .Add(&FieldHolderEntry)
        .Add(&TransformListenerEntry);
    // The argument has to lie above every class ID in use. TransformListener has the highest of
    // the doubles, so one with a higher ID must take its place here.
    entries.RegisterAndInitialize(TransformListener::kClassID + 1);
    CallClassInitializeFunctions();
    RegisterMessageCallback(kClipUserClassID, kOnDidModifyMotion, &RecordMessage, kNoMessageParameter);
    RegisterMessageCallback(kClipUserClassID, kOnDidModifyAnimationClipDelete, &RecordMessage, kNoMessageParameter);
    RegisterMessageCallback(TransformListener::kClassID, kOnTransformChanged, &RecordTransformChange,
                            kIntMessageParameter);
    BuildMessageHandlerTable();
    // Bound targets report their destruction through the notification manager.
    Object* notifications = CreateObjectFromClassID(kNotificationManagerClassID, 0, kMemBaseObject, kCreateAndRegister);
    SetManagerPtrInContext(kNotificationManager, static_cast<GameManager*>(notifications));
}

// Initialising this constant is what hooks StartObjectModel in, before any test runs. Nothing
// needs to read it.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);

template <class T>
AnimationCurveT<T> Keys(std::initializer_list<std::pair<float, T>> keys)
{
    AnimationCurveT<T> curve;
    for (const auto& key : keys)
    {
        KeyframeT<T> frame;
        frame.time = key.first;
        frame.value = key.second;
        // Zero slopes on both sides make the tangents flat, so a curve between two keys is not a
        // straight line.
        frame.inSlope = CurveValueTraits<T>::Zero();
        frame.outSlope = CurveValueTraits<T>::Zero();
        curve.AddKey(frame);
    }
    return curve;
}
} // namespace

AnimationCurve FloatKeys(std::initializer_list<std::pair<float, float>> keys) { return Keys<float>(keys); }
AnimationCurveT<Vector3f> VectorKeys(std::initializer_list<std::pair<float, Vector3f>> keys)
{
    return Keys<Vector3f>(keys);
}
AnimationCurveT<Quaternionf> RotationKeys(std::initializer_list<std::pair<float, Quaternionf>> keys)
{
    return Keys<Quaternionf>(keys);
}

// ---- Fixture ---------------------------------------------------------------------------------
void AnimationFixture::SetUp()
{
    HeardMessages().clear();
    HeardTransformChanges().clear();
}

void AnimationFixture::TearDown()
{
    // Game objects first: they take their components and children with them.
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfType(GameObject::kClassID, &gameObjects);
    // IDs and not pointers are kept, because destroying a parent takes its children along. A
    // pointer to such a child would dangle, while its ID just finds nothing.
    std::vector<int32_t> ids;
    for (Object* gameObject : gameObjects)
        ids.push_back(gameObject->GetInstanceID());
    for (int32_t id : ids)
        if (Object* gameObject = Object::IDToPointer(id))
            DestroyObjectChecked(gameObject);
    sweep.Sweep();
}

AnimationClip& AnimationFixture::MakeClip(const char* name)
{
    AnimationClip& clip = *static_cast<AnimationClip*>(
        CreateObjectFromClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    clip.SetName(name);
    return clip;
}

ClipUser& AnimationFixture::MakeUser(AnimationClip& clip, const char* name)
{
    ClipUser& user =
        *static_cast<ClipUser*>(CreateObjectFromClassID(kClipUserClassID, 0, kMemBaseObject, kCreateAndRegister));
    user.SetName(name);
    // Puts the user on the clip's own list, which is how the clip knows whom to notify.
    ListNode<Object>::InsertBefore(clip.GetUsers(), user.node);
    return user;
}

Transform& AnimationFixture::MakeTransform(const char* name, Transform* parent)
{
    GameObject& gameObject =
        *static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // The game object is reset, loaded and activated before it gets its Transform, and the parent
    // is set only once the Transform belongs to it.
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.FinishLoad(4);
    gameObject.Activate();
    Transform* transform =
        static_cast<Transform*>(CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->Reset();
    gameObject.AddComponentInternal(transform);
    if (parent != nullptr)
        transform->SetParent(parent, 0);
    return *transform;
}

Animation& AnimationFixture::MakeAnimation(Transform& root, std::initializer_list<AnimationClip*> clips)
{
    Animation& animation = AddComponent<Animation>(root);
    for (AnimationClip* clip : clips)
        animation.GetAnimations().push_back(PPtr<AnimationClip>(clip));
    // The states are built from the clip list, so every clip has to be in it by now.
    animation.BuildAnimationStates();
    return animation;
}

AnimationState& AnimationFixture::Play(Animation& animation, AnimationClip& clip, float weight, int layer)
{
    // The clip must be one the component was made with, since the result is dereferenced without a
    // check.
    AnimationState& state = *animation.GetStateForClip(&clip);
    state.SetEnabled(true);
    state.SetWeightTargetImmediate(weight, false);
    state.SetLayer(layer);
    return state;
}

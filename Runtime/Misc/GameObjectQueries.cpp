// Whole-scene operations: a message to every active game object, finding by
// tag, the main camera, and finding a component by class or script.
#include <algorithm>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Scene-wide messages and lookups over game objects. The tag searches and the main camera search
// walk one shared list of active tagged game objects, so an object outside that list is not found
// by them. The message to everyone works from instance IDs gathered beforehand instead, because
// its receivers can change the scene while it is being delivered. The component lookup stays
// within one game object and splits into a native path by class ID and a script path by scripting
// class.
enum : int
{
    // The built-in tag "MainCamera".
    kMainCameraTag = 5,
};
}

void SendMessageToEveryone(const MessageIdentifier& message, MessageData& data)
{
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfType(GameObject::kClassID, &gameObjects);
    dynamic_array<int32_t> activeIDs(kMemDefaultTemp);
    activeIDs.reserve(gameObjects.size());
    for (Object* object : gameObjects)
    {
        if (static_cast<GameObject*>(object)->IsActive())
            activeIDs.push_back(object->GetInstanceID());
    }
    // Sorted by instance ID, so delivery does not depend on the order in which the objects were
    // found. A game object that a receiver creates is not in the list and misses this message.
    std::sort(activeIDs.begin(), activeIDs.end());
    // Receivers may destroy or deactivate the others: each is looked up again.
    for (int32_t instanceID : activeIDs)
    {
        GameObject* gameObject = DynamicCast<GameObject>(Object::IDToPointer(instanceID));
        if (gameObject != nullptr && gameObject->IsActive())
            SendComponentMessage(*gameObject, message, data);
    }
}

// Returns the first match in list order, or null when no listed game object has the tag.
GameObject* FindGameObjectWithTag(uint32_t tag)
{
    List<GameObject>& tagged = GetActiveTaggedGameObjects();
    for (List<GameObject>::iterator it = tagged.begin(); it != tagged.end(); ++it)
    {
        GameObject* gameObject = it->GetData();
        if (gameObject->GetTag() == tag)
            return gameObject;
    }
    return nullptr;
}

// Appends to out without clearing it, so matches from an earlier call stay in front.
void FindGameObjectsWithTag(uint32_t tag, std::vector<GameObject*>& out)
{
    List<GameObject>& tagged = GetActiveTaggedGameObjects();
    for (List<GameObject>::iterator it = tagged.begin(); it != tagged.end(); ++it)
    {
        GameObject* gameObject = it->GetData();
        if (gameObject->GetTag() == tag)
            out.push_back(gameObject);
    }
}

// Walks the list itself: scripts ask for the main camera every frame.
Behaviour* FindMainCamera()
{
    List<GameObject>& tagged = GetActiveTaggedGameObjects();
    for (List<GameObject>::iterator it = tagged.begin(); it != tagged.end(); ++it)
    {
        GameObject* gameObject = it->GetData();
        if (gameObject->GetTag() != kMainCameraTag)
            continue;
        // Only the exact camera class counts. A tagged object with no camera, or with a disabled
        // one, does not end the search: the walk goes on to the next.
        Behaviour* camera = DynamicCast<Behaviour>(FindComponentOfExactClass(*gameObject, kCameraClassID));
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}

Component* FindComponentOfClassOrScript(GameObject& gameObject, int classID, Object* script)
{
    // A native class is found by its ID alone; script is not looked at.
    if (classID != kMonoBehaviourClassID)
        return FindComponentOfClass(gameObject, classID);
    ScriptDescription description;
    if (!DescribeScript(script, description) || description.scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // The class ID is tested before the pointer is asked for, so native components are passed
        // over without fetching them.
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kMonoBehaviourClassID))
            continue;
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && IsComponentOfScriptingClass(*component, description.scriptClass))
            return component;
    }
    return nullptr;
}

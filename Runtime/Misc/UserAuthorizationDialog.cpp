/*
 * Ties a hidden game object to the pending authorization request and returns its script component.
 * Without a request, the call deletes the object, forgets its ID and returns null.
 */
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/UserAuthorizationManager.h"

namespace
{
const int kHideInHierarchy = 1;
} // namespace

// Made on the first GUI event of a pending request, removed on the first one
// after the reply.
Object* UserAuthorizationManager::GetAuthorizationDialog()
{
    // Looked up by instance ID on each call; if the lookup gives null while a request is pending,
    // a new object is made.
    GameObject* dialog = DynamicCast<GameObject>(PPtr<Object>(m_Dialog).Resolve());
    if (m_Requested == 0)
    {
        if (dialog != nullptr)
            DestroyObjectChecked(dialog, true);
        m_Dialog = 0;
        return nullptr;
    }
    if (dialog == nullptr)
    {
        dialog = &CreateGameObject("", "Transform", "UserAuthorizationDialog", nullptr);
        m_Dialog = dialog->GetInstanceID();
        dialog->SetHideFlags(kHideInHierarchy);
    }
    for (int i = 0; i < dialog->GetComponentCount(); ++i)
    {
        if (dialog->GetComponentClassIDAtIndex(i) == kMonoBehaviourClassID)
            return dialog->GetComponentPtrAtIndex(i);
    }
    return nullptr;
}

/*
 * Keeps the granted mode bits and at most one pending request. A request stores its bits and an
 * operation for the script to wait on; the reply merges or drops the bits and resumes whoever
 * waits. The requested bits double as the pending flag: the operation counts as done, and the
 * dialog is removed, once they are zero.
 */
#include "Runtime/Misc/UserAuthorizationManager.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/LogAssert.h"

UserAuthorizationManager::UserAuthorizationManager()
    : m_Authorized(kInitiallyAuthorized), m_Requested(0), m_Operation(nullptr), m_Dialog(0)
{
}

UserAuthorizationManager::~UserAuthorizationManager()
{
    // At process exit the scripting host may be gone: drop the reference
    // without running a coroutine's cleanup.
    if (m_Operation != nullptr)
        m_Operation->Release();
}

void UserAuthorizationManager::Reset()
{
    if (m_Operation != nullptr)
    {
        m_Operation->CleanCoroutine();
        m_Operation->Release();
        m_Operation = nullptr;
    }
    m_Authorized = kInitiallyAuthorized;
    m_Requested = 0;
    m_Dialog = 0;
}

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(std::uint32_t mode)
{
    if (m_Operation != nullptr)
    {
        ErrorString("A RequestUserAuthorization is already pending.");
        return new UserAuthorizationManagerErrorOperation();
    }
    // With bits 3 granted, mode 2 ends here and mode 4 does not. Mode 0 ends here too, so a stored
    // request is never zero.
    if (HasUserAuthorization(mode))
        return new UserAuthorizationManagerErrorOperation();

    m_Requested = mode;
    m_Operation = new UserAuthorizationManagerOperation(*this);
    // The manager's own reference, beside the one the caller receives.
    m_Operation->Retain();
    return m_Operation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool reply, bool)
{
    if (reply)
        m_Authorized |= m_Requested;
    // Cleared before the coroutine resumes, because the operation's IsDone reads it.
    m_Requested = 0;
    if (m_Operation != nullptr)
    {
        UserAuthorizationManagerOperation* operation = m_Operation;
        // Detached first, so that a continuation may make a new request at once; the local pointer
        // still holds the reference until the release.
        m_Operation = nullptr;
        operation->InvokeCoroutine();
        operation->Release();
    }
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager manager;
    return manager;
}

// ---- The dialog ------------------------------------------------------------------------------
namespace
{
const int kHideInHierarchy = 1;
} // namespace

// Made on the first GUI event of a pending request, removed on the first one
// after the reply.
Object* UserAuthorizationManager::GetAuthorizationDialog()
{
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

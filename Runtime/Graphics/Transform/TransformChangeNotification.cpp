// Change masks down the subtree: every cached matrix below the change is
// dropped, and only game objects with listeners (or a changed parent) pay for
// a message.
#include "Runtime/Graphics/Transform/Transform.h"

#include "Runtime/BaseClasses/MessageHandler.h"

void Transform::SendTransformChanged(int mask)
{
    m_HasCachedMatrix = 0;
    if (m_HasChangeListeners || (mask & kParentChanged) != 0)
    {
        if (GameObject* gameObject = GetGameObjectPtr())
        {
            if (m_HasChangeListeners)
            {
                MessageData data(mask);
                SendComponentMessage(*gameObject, kOnTransformChanged, data);
            }
            if ((mask & kParentChanged) != 0)
                gameObject->RefreshActivation();
        }
    }
    // Everything below moves with this transform. A child listed here that
    // names another parent is not walked: damaged data, before its
    // consistency pass, can list a transform in a loop of children lists.
    const int childMask = mask | kPositionChanged;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Get();
        if (child != nullptr && child->GetParent() == this)
            child->SendTransformChanged(childMask);
    }
}

void Transform::BroadcastMessageAny(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        SendComponentMessage(*gameObject, message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Get())
            child->BroadcastMessageAny(message, data);
    }
}

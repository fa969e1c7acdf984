#pragma once
// Motion: the abstract base of everything the animation systems can play.
// It keeps the objects that use it, which hear of its changes.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Utilities/LinkedList.h"

class MessageIdentifier;

class Motion : public NamedObject
{
    DECLARE_OBJECT_CLASS(Motion, kMotionClassID, NamedObject)
public:
    Motion(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~Motion() override;

    ListNode<Object>& GetUsers() { return m_Users.head(); }
    // The message, without a parameter, to every user.
    void NotifyUsers(const MessageIdentifier& message);

    DECLARE_OBJECT_SERIALIZE()

private:
    List<Object> m_Users;
};

DECLARE_CLASS_ENTRY(Motion)

template <class TransferFunction>
void Motion::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

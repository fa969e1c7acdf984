/*
 * Registers the abstract Motion class and passes one message, with an empty parameter, to each
 * object linked in m_Users; the destructor clears that list before the motion itself goes.
 */
#include "Runtime/Animation/Motion.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(Motion, kAbstractClass)
IMPLEMENT_OBJECT_SERIALIZE(Motion)

Motion::~Motion() { m_Users.clear(); }

void Motion::NotifyUsers(const MessageIdentifier& message)
{
    MessageData data;
    ForEachListData(m_Users.head(), [&](Object* user) { SendMessageToObject(*user, message, data); });
}

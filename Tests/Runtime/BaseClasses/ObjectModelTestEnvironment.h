#pragma once
// The object model started once per test process with this area's classes,
// the class doubles and a few recording message handlers. ScopedObject comes
// from the shared object-model fixture.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

struct DeliveredMessage
{
    int classID;
    int32_t instanceID;
    int messageID;
    intptr_t data;
};

// What the recording handlers received, in order.
std::vector<DeliveredMessage>& DeliveredMessages();
// Run by the recording handlers after each delivery, when set.
std::function<void(Object*)>& AfterMessageDelivered();
// Message IDs that the script double's can-handle check accepts.
std::vector<int>& ScriptDoubleHandledMessages();
// The instance ID of the first object made at run time.
int32_t FirstRuntimeInstanceID();

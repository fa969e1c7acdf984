/*
 * Registers the pause message for the class, so that a bool-carrying kOnApplicationPause ends in
 * OnApplicationPause, which appends to heard.
 */
#include "Tests/Classes/FrontEnds/PauseListener.h"

#include "Runtime/BaseClasses/MessageHandler.h"

IMPLEMENT_OBJECT_CLASS_FULL(PauseListener, kConcreteClass, &PauseListener::InitializeClass, nullptr, nullptr)

void PauseListener::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnApplicationPause,
                            &MessageMethod<PauseListener, bool, &PauseListener::OnApplicationPause>,
                            kBoolMessageParameter);
}

/*
 * Binds three native functions to methods of the script class OvanaTests.Bindings, handing their
 * table over in a single call.
 */
#include "BindingCalls.h"

#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
int TagOf(MonoString* name)
{
    int tag = 0;
    if (!StringToTagForScripting(name, tag))
        return 0;
    return tag;
}

MonoBoolean BooleanWord(uint32_t word)
{
    return ScriptingBooleanWordToBool(word);
}

void NativeNothing() {}

const InternalCallEntry kTestCalls[] = {
    {"OvanaTests.Bindings::TagOf", reinterpret_cast<const void*>(&TagOf)},
    {"OvanaTests.Bindings::BooleanWord", reinterpret_cast<const void*>(&BooleanWord)},
    {"OvanaTests.Bindings::NativeNothing", reinterpret_cast<const void*>(&NativeNothing)},
};
}

void RegisterTestInternalCalls()
{
    // The static's initialiser runs the registration on the first call only; the comma operator
    // gives it the value true.
    static const bool registered = (AddInternalCalls(kTestCalls, sizeof(kTestCalls) / sizeof(kTestCalls[0])), true);
    (void)registered;
}

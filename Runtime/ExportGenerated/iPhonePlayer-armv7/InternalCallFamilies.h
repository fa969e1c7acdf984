#pragma once
// The internal calls of the script interface as each bindings library writes
// them: one table of (full script name, function) records per binding family,
// made into a family record (InternalCallFamily, MonoRuntime.h). Each library
// lists its families in its module record (ObjectBindings.h, FontBindings.h,
// RenderBindings.h, GUIBindings.h); the app shell hands them to the runtime.

#include "Runtime/Mono/MonoRuntime.h"

template <int N>
constexpr InternalCallFamily MakeInternalCallFamily(const char* name, const InternalCallEntry (&entries)[N])
{
    return {name, entries, N};
}

// A function as the table records it.
template <class Function>
const void* InternalCall(Function* function)
{
    return reinterpret_cast<const void*>(function);
}

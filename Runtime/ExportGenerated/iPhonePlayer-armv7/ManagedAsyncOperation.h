#pragma once
// The managed handle (OvanaEngine.AsyncOperation) of an engine background
// operation, for every family that starts one.

#include "Runtime/Scripting/ScriptingTypes.h"

class AsyncOperation;

// Takes over the caller's reference. Without the managed class the reference
// is dropped and null returned.
MonoObject* CreateManagedAsyncOperation(AsyncOperation* operation);

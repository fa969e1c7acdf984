#pragma once
// The recursive lock guarding the instance-ID map.

#include "Runtime/Threads/Mutex.h"

using ObjectMutex = Mutex;
using ObjectMutexLock = MutexAutoLock;

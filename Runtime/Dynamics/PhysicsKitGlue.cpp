/*
 * Routes the kit's memory requests into the engine's allocator and its messages into the engine
 * log, and holds the slot through which a kit is installed. The debug and typed allocation
 * overloads drop their extra arguments and end in the plain malloc, so a block does not depend on
 * which overload asked for it. The two service objects are function-local statics, built on the
 * first call to their getters.
 */
#include "Runtime/Dynamics/PhysicsKitGlue.h"

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/ServiceSlot.h"

// The kit's file and line are not passed on: the engine records its own.
void* PhysicsKitAllocator::mallocDEBUG(std::size_t size, const char*, int) { return malloc(size); }
void* PhysicsKitAllocator::mallocDEBUG(std::size_t size, const char*, int, const char*, int) { return malloc(size); }
void* PhysicsKitAllocator::malloc(std::size_t size) { return OVANA_MALLOC_ALIGNED(kMemPhysics, size, 16); }
void* PhysicsKitAllocator::malloc(std::size_t size, int) { return malloc(size); }
void* PhysicsKitAllocator::realloc(void* memory, std::size_t size)
{
    // Keeps the alignment of 16 and the label that malloc uses, so a resized block can still go to
    // free.
    return ReallocWithLabel(memory, size, 16, kMemPhysics, 0, OVANA_SOURCE_FILE, __LINE__);
}
void PhysicsKitAllocator::free(void* memory) { OVANA_FREE(kMemPhysics, memory); }

void ErrorStream::reportError(int code, const char* message, const char* file, int line)
{
    if (code == kKitDebugWarning)
        return;
    // A null message or file is logged as an empty string.
    LogMessage(message != nullptr ? message : "", 0, file != nullptr ? file : "", line, kLogModeError);
}

int ErrorStream::reportAssertViolation(const char* message, const char* file, int line)
{
    LogMessage(message != nullptr ? message : "", 0, file != nullptr ? file : "", line, kLogModeAssert);
    return 0;
}

void ErrorStream::print(const char* message)
{
    LogMessage(message != nullptr ? message : "", 0, "", 0, kLogModeLog);
}

PhysicsKitAllocator& GetPhysicsKitAllocator()
{
    static PhysicsKitAllocator allocator;
    return allocator;
}

ErrorStream& GetPhysicsErrorStream()
{
    static ErrorStream stream;
    return stream;
}

// ---- The kit's installer ----
namespace
{
ServiceSlot<PhysicsKit, NullPhysicsKit> gPhysicsKit;
}

void SetPhysicsKit(PhysicsKit* kit) { gPhysicsKit.Set(kit); }
PhysicsKit& GetPhysicsKit() { return gPhysicsKit.Get(); }
bool IsPhysicsKitInstalled() { return gPhysicsKit.IsInstalled(); }

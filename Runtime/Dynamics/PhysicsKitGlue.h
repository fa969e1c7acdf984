#pragma once
// The services the physics kit takes from the engine: every kit allocation
// through the engine's memory manager (label "Physics"), and the kit's
// errors, assertions and prints into the engine log. One of each lives for
// the whole process.

#include "Runtime/Dynamics/PhysicsKit.h"

class PhysicsKitAllocator : public KitAllocator
{
public:
    void* mallocDEBUG(std::size_t size, const char* fileName, int line) override;
    void* mallocDEBUG(std::size_t size, const char* fileName, int line, const char* className,
                      int memoryType) override;
    void* malloc(std::size_t size) override;
    void* malloc(std::size_t size, int memoryType) override;
    void* realloc(void* memory, std::size_t size) override;
    void free(void* memory) override;
    void check() override {}
};

class ErrorStream : public KitOutputStream
{
public:
    // The kit's debug warning, which is too chatty to log.
    enum : int { kKitDebugWarning = 206 };

    void reportError(int code, const char* message, const char* file, int line) override;
    int reportAssertViolation(const char* message, const char* file, int line) override;
    void print(const char* message) override;
};

PhysicsKitAllocator& GetPhysicsKitAllocator();
ErrorStream& GetPhysicsErrorStream();

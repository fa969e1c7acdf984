// The global allocation operators of every executable that links the
// allocators: all memory without a label passes through the memory manager as
// "NewDelete". Left out of address-sanitizer builds (the OVANA_SANITIZE option,
// or instrumented fuzzer builds), whose runtime supplies its own.
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVANA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define OVANA_ADDRESS_SANITIZER 1
#endif

#if !defined(OVANA_ADDRESS_SANITIZER)

namespace
{
// A null result reaches the caller unchanged, after the manager's report.
void* OverloadedNew(std::size_t size, const char* file)
{
    return MallocWithLabel(size == 0 ? 4 : size, 16, kMemNewDelete, 0, file, 0);
}
} // namespace

void* operator new(std::size_t size) { return OverloadedNew(size, "Overloaded New"); }
void* operator new[](std::size_t size) { return OverloadedNew(size, "Overloaded New[]"); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return OverloadedNew(size, "Overloaded New"); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return OverloadedNew(size, "Overloaded New[]"); }

void operator delete(void* p) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete[](void* p) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete(void* p, std::size_t) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete[](void* p, std::size_t) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete(void* p, const std::nothrow_t&) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { FreeWithLabel(p, kMemNewDelete); }
#endif

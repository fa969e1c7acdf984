#pragma once
// An interned shader property name: a small integer standing for the name, so
// property lookups compare integers. Names of the built-in vector, matrix and
// texture tables get their table position with a tag in bits 30 and 31 (01
// vector, 10 matrix, 11 texture) instead of a sequential index, so the
// property system can tell at once that the value lives in the device. A
// name is classified once, at its first interning.

#include <cstdint>

#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"

struct FastPropertyName
{
    // -1: not initialised (both tag bits set, so test for it first).
    std::int32_t index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(const char* name) { Init(name); }

    // Interns the zero-terminated name. The loading thread (material reads)
    // and the main thread intern at the same time, so one lock guards the
    // table and the counter.
    void Init(const char* name);
    // The name of the index: the device's name of a built-in, the interned
    // string of a sequential index, "<noninit>" for -1 or an index never
    // handed out. Valid until CleanupFastPropertyNames.
    const char* GetName() const;

    bool IsValid() const { return index != -1; }
    bool IsBuiltin() const { return IsValid() && (Bits() & kBuiltinTagMask) != 0; }
    bool IsBuiltinVector() const { return IsValid() && (Bits() & kBuiltinTagMask) == kBuiltinTagVector; }
    bool IsBuiltinMatrix() const { return IsValid() && (Bits() & kBuiltinTagMask) == kBuiltinTagMatrix; }
    bool IsBuiltinTexEnv() const { return IsValid() && (Bits() & kBuiltinTagMask) == kBuiltinTagTexEnv; }
    // The position inside its built-in table.
    int BuiltinIndex() const { return int(Bits() & ~kBuiltinTagMask); }

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    // Maps order names by the index as a signed number.
    bool operator<(const FastPropertyName& other) const { return index < other.index; }

private:
    std::uint32_t Bits() const { return static_cast<std::uint32_t>(index); }
};

// Frees every interned string and the built-in tables (shutdown). The
// counter goes on from where it was, so an index kept across a cleanup never
// names another string.
void CleanupFastPropertyNames();

#pragma once
// An interned shader property name: a small integer standing for the name, so
// property lookups compare integers. Names of the built-in vector, matrix and
// texture tables get their table index with a tag in bits 30 and 31 (01
// vector, 10 matrix, 11 texture) instead of a sequential index, so the
// property system can tell at once that the value lives in the device.

#include <cstdint>

#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"

struct FastPropertyName
{
    // -1: not initialised.
    std::int32_t index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(const char* name) { Init(name); }

    // Interns the name (thread-safe: the loading thread reads shaders too).
    void Init(const char* name);
    // The interned name, the built-in name of a tagged index, or "" for an
    // index that was never handed out.
    const char* GetName() const;

    bool IsValid() const { return index != -1; }
    bool IsBuiltin() const { return IsValid() && (Bits() & kBuiltinTagMask) != 0; }
    bool IsBuiltinVector() const { return IsValid() && (Bits() & kBuiltinTagMask) == kBuiltinTagVector; }
    bool IsBuiltinMatrix() const { return IsValid() && (Bits() & kBuiltinTagMask) == kBuiltinTagMatrix; }
    bool IsBuiltinTexEnv() const { return IsValid() && (Bits() & kBuiltinTagMask) == kBuiltinTagTexEnv; }
    // The index inside its built-in table.
    int BuiltinIndex() const { return int(Bits() & ~kBuiltinTagMask); }

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }

private:
    std::uint32_t Bits() const { return static_cast<std::uint32_t>(index); }
};

// Forgets every interned name and the built-in tables (shutdown).
void CleanupFastPropertyNames();

#pragma once
// A check of an assembly file's bytes before the runtime opens them: the
// portable-executable headers and every section's stored bytes lie inside the
// file. The runtime reads some sections only when it first needs them, so a
// file cut short could otherwise open and be read past its end later.

#include <cstddef>

bool ManagedImageFitsItsBytes(const unsigned char* bytes, size_t size);

#pragma once
// What the reference-remap transfer asks for each reference it visits.

#include <cstdint>

class GenerateIDFunctor
{
public:
    // The replacement for a reference, given the union of the meta flags of
    // every field around it.
    virtual int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() {}
};

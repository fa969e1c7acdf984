#pragma once
// A program of one kind (vertex, fragment, ...) of a pass: its variants, each
// a sub-program compiled for one set of shader keywords. When the pass is
// applied the program picks the variant that best fits the keywords enabled
// at that moment; the choice is cached until the enabled set changes.

#include <cstdint>

#include "Runtime/Threads/ThreadSharedObject.h"

namespace Prismoda
{
class SubProgram;

class Program : public ThreadSharedObject
{
public:
    // Room for capacity variants (the number the parser read).
    explicit Program(int capacity);
    // Every sub-program goes to the device's DestroySubProgram.
    ~Program() override;

    // Takes the sub-program (null: nothing happens). One that cannot run
    // marks the whole program failed and is destroyed; so is one past the
    // capacity.
    void AddSubProgram(SubProgram* subProgram, std::uint64_t keywords);
    bool IsUsable() const { return m_HasSubPrograms && !m_Failed; }
    // Each enabled keyword a variant has scores 1, each it requires that is
    // not enabled -16; the first best wins. Null without variants.
    SubProgram* GetMatchingSubProgram();
    // The union of the variants' source channels; settles HasShadowVariants.
    std::uint32_t GetChannelMask();
    bool HasShadowVariants() const { return m_ShadowVariants; }

    int GetSubProgramCount() const { return m_Count; }
    SubProgram* GetSubProgram(int index) const { return m_SubPrograms[index]; }
    std::uint64_t GetKeywords(int index) const { return m_Keywords[index]; }

private:
    SubProgram** m_SubPrograms;
    std::uint64_t* m_Keywords;
    int m_Capacity;
    int m_Count = 0;
    std::uint64_t m_CachedKeywords = 0;
    int m_CachedIndex = -1;
    bool m_HasSubPrograms = false;
    bool m_Failed = false;
    bool m_ShadowVariants = false;
};
} // namespace Prismoda

/*
 * Holds the keyword variants of one program in two parallel arrays, sub-program and keyword mask
 * at the same index. AddSubProgram fills them and owns what it is given, GetMatchingSubProgram
 * scores the masks against the enabled keywords, and GetChannelMask joins the variants' inputs.
 * Add the variants before the first match, because adding does not reset the cached choice.
 */
#include "External/prismoda/Library/Runtime/Program.h"

#include <limits>

#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

namespace Prismoda
{
namespace
{
void DestroySubProgram(SubProgram* subProgram)
{
    if (IsGfxDevice())
        GetGfxDevice().DestroySubProgram(subProgram);
    else
        delete subProgram;
}

int PopCount(std::uint64_t bits) { return __builtin_popcountll(bits); }
} // namespace

Program::Program(int capacity) : m_Capacity(capacity > 0 ? capacity : 0)
{
    m_SubPrograms = new SubProgram*[m_Capacity]();
    m_Keywords = new std::uint64_t[m_Capacity]();
}

Program::~Program()
{
    for (int i = 0; i < m_Count; ++i)
        DestroySubProgram(m_SubPrograms[i]);
    delete[] m_SubPrograms;
    delete[] m_Keywords;
}

void Program::AddSubProgram(SubProgram* subProgram, std::uint64_t keywords)
{
    if (subProgram == nullptr)
        return;
    m_HasSubPrograms = true;
    const GpuProgram* gpuProgram = subProgram->GetGpuProgram();
    const bool runs = gpuProgram != nullptr && gpuProgram->IsSupported();
    // With the null renderer a variant that cannot run is kept, so its GPU program may be null.
    const bool nullRenderer = IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererNull;
    if (!runs && !nullRenderer)
    {
        m_Failed = true;
        DestroySubProgram(subProgram);
        return;
    }
    // Overflow drops the variant without setting m_Failed, so it does not make the program
    // unusable as a variant that cannot run does.
    if (m_Count >= m_Capacity)
    {
        DestroySubProgram(subProgram);
        return;
    }
    m_SubPrograms[m_Count] = subProgram;
    m_Keywords[m_Count] = keywords;
    ++m_Count;
}

SubProgram* Program::GetMatchingSubProgram()
{
    const std::uint64_t enabled = GetEnabledShaderKeywords().GetMask();
    if (m_CachedIndex >= 0 && enabled == m_CachedKeywords)
        return m_SubPrograms[m_CachedIndex];
    int best = -1;
    // Starting at the lowest int lets a variant with a negative score win, so one variant is
    // enough for a non-null result.
    int bestScore = std::numeric_limits<int>::min();
    for (int i = 0; i < m_Count; ++i)
    {
        // With A and B enabled, a variant for A and B scores 2, one without keywords 0, and one
        // for A and C 1 - 16 = -15.
        const int score = PopCount(m_Keywords[i] & enabled) - 16 * PopCount(m_Keywords[i] & ~enabled);
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    m_CachedKeywords = enabled;
    m_CachedIndex = best;
    return best >= 0 ? m_SubPrograms[best] : nullptr;
}

std::uint32_t Program::GetChannelMask()
{
    // Looked up each time (once per pass built): the keyword map is made
    // anew after the shader system's clean-up.
    const int shadowKeywords[3] = {GetShaderKeyword("SHADOWS_DEPTH"), GetShaderKeyword("SHADOWS_CUBE"),
                                   GetShaderKeyword("SHADOWS_SCREEN")};
    std::uint64_t shadowMask = 0;
    // A keyword without a valid index has no bit and is left out of the mask.
    for (int keyword : shadowKeywords)
        if (ShaderKeywordSet::IsIndex(keyword))
            shadowMask |= ShaderKeywordSet::Bit(keyword);
    m_ShadowVariants = false;
    std::uint32_t channels = 0;
    for (int i = 0; i < m_Count; ++i)
    {
        if ((m_Keywords[i] & shadowMask) != 0)
            m_ShadowVariants = true;
        channels |= m_SubPrograms[i]->GetChannels().GetSourceMap();
    }
    return channels;
}
} // namespace Prismoda

#pragma once
// Shader keywords: names of compile-time program variants ("SPOT",
// "LIGHTMAP_ON", ...), each mapped once to an index 0 to 63. A keyword set
// has one bit per index. The map is made on first use with the 19 built-in
// keywords at fixed indices; when it holds 64 names, a new name gets 64,
// which stands for no bit at all.

#include <cstdint>

const int kMaxShaderKeywords = 64;

// The index of the keyword (letter case matters), registering it when new.
int GetShaderKeyword(const char* name);
// Frees the map (shutdown); a later GetShaderKeyword makes a fresh one.
void DestroyShaderKeywordMap();

class ShaderKeywordSet
{
public:
    // An index of 64 or more changes or finds nothing.
    void Enable(int keyword)
    {
        if (IsIndex(keyword))
            m_Mask |= Bit(keyword);
    }
    void Disable(int keyword)
    {
        if (IsIndex(keyword))
            m_Mask &= ~Bit(keyword);
    }
    bool IsEnabled(int keyword) const { return IsIndex(keyword) && (m_Mask & Bit(keyword)) != 0; }

    // Keyword k < 32 is bit k of the first word, 32 to 63 bit k - 32 of the second.
    std::uint32_t GetWord(int word) const { return std::uint32_t(m_Mask >> (word * 32)); }
    std::uint64_t GetMask() const { return m_Mask; }
    void SetMask(std::uint64_t mask) { m_Mask = mask; }

    bool operator==(const ShaderKeywordSet& other) const { return m_Mask == other.m_Mask; }
    bool operator!=(const ShaderKeywordSet& other) const { return m_Mask != other.m_Mask; }

    static bool IsIndex(int keyword) { return keyword >= 0 && keyword < kMaxShaderKeywords; }
    static std::uint64_t Bit(int keyword) { return std::uint64_t(1) << keyword; }

private:
    std::uint64_t m_Mask = 0;
};

// The one process-wide set of enabled keywords: the render loops switch
// keywords in it before drawing, and programs pick their variants by it.
ShaderKeywordSet& GetEnabledShaderKeywords();

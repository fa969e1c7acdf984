// Sections: parameter lists; program kinds.
#include "Runtime/GfxDevice/GpuProgram.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Parameter lists ---------------------------------------------------------------------
void GpuProgramParameters::AddVectorParam(int index, int dimension, const char* name)
{
    // A built-in goes into its fixed binding instead of the value list: it adds no storage and
    // leaves the status alone, so FindParam does not find it. There is one vector binding, so a
    // later built-in vector replaces an earlier one.
    int perDraw = 0;
    if (IsBuiltinPerDrawVectorParam(name, perDraw))
    {
        m_PerDrawVector.index = index;
        m_PerDrawVector.dimension = dimension;
        return;
    }
    // A vector is recorded as one row of `dimension` columns. A dimension of 3 gives 1 x 3, yet
    // still reserves the full 16 bytes.
    ValueParameter param = {FastPropertyName(name), index, 1, 1, std::uint8_t(dimension)};
    m_ValueParams.push_back(param);
    m_ValuesSize += kVectorSize;
    // Dropping back to filling makes the next FindParam rebuild the lookup, which does not cover
    // the new entry yet.
    m_Status = kStatusFilling;
}

void GpuProgramParameters::AddMatrixParam(int index, const char* name, int rowCount, int colCount)
{
    int perDraw = 0;
    if (IsBuiltinPerDrawMatrixParam(name, perDraw))
    {
        // The query also reports which built-in matrix the name stands for, and that number picks
        // the slot. Unlike the vector case, several can be bound side by side.
        PerDrawMatrixBinding& binding = m_PerDrawMatrices[perDraw];
        binding.index = index;
        binding.rowCount = std::int16_t(rowCount);
        binding.colCount = std::int16_t(colCount);
        return;
    }
    ValueParameter param = {FastPropertyName(name), index, 1, std::uint8_t(rowCount), std::uint8_t(colCount)};
    m_ValueParams.push_back(param);
    // The size is the same for every shape. A list with one vector, one matrix and one texture
    // totals 16 + 68 + 80 = 164 bytes.
    m_ValuesSize += kMatrixSize;
    m_Status = kStatusFilling;
}

void GpuProgramParameters::AddTextureParam(const char* name, int index, int samplerIndex, int dimension)
{
    // Textures, like buffers, stay in the order they were added and are not part of the name
    // lookup, so the status does not change.
    m_TextureParams.push_back({FastPropertyName(name), index, samplerIndex, dimension});
    m_ValuesSize += kTextureSize;
}

void GpuProgramParameters::AddBufferParam(int index, const char* name)
{
    m_BufferParams.push_back({FastPropertyName(name), index});
    m_ValuesSize += kBufferSize;
}

void GpuProgramParameters::MakeReady()
{
    if (m_Status == kStatusFilling)
    {
        // Sorting moves entries, so pointers from FindParam do not outlast a later add and lookup.
        // The stable sort keeps equal names in the order they were added, so the first one added
        // is the one found.
        std::stable_sort(m_ValueParams.begin(), m_ValueParams.end(),
                         [](const ValueParameter& a, const ValueParameter& b) { return a.name < b.name; });
        // The lookup is rebuilt from scratch after the sort because its positions refer to the
        // sorted list.
        m_Lookup.clear();
        for (size_t i = 0; i < m_ValueParams.size(); ++i)
            m_Lookup.push_back({m_ValueParams[i].name, -1, std::int16_t(i)});
    }
    m_Status = kStatusReady;
}

const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindParam(FastPropertyName name)
{
    if (m_Status != kStatusReady)
        MakeReady();
    // The search stops at the first entry not less than the name, which may be a different,
    // greater name; hence the equality test before the position is used.
    const NameLookup* found = std::lower_bound(m_Lookup.begin(), m_Lookup.end(), name,
                                               [](const NameLookup& entry, FastPropertyName key) { return entry.name < key; });
    if (found == m_Lookup.end() || found->name != name)
        return nullptr;
    return &m_ValueParams[found->position];
}

// ---- Program kinds -------------------------------------------------------------------------------
namespace
{
// Kinds of other platforms' programs: never usable here, refused silently.
const char* const kForeignDesktopPrefixes[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL"};
const char* const kForeignConsolePrefixes[] = {
    "vs_1_1", "vs_2_0", "vs_3_0",  "ps_2_0",  "ps_3_0",  "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11",
    "vs_4_0", "vs_5_0", "ps_dx11", "ps_4_0",  "ps_5_0",  "gs_4_0",         "gs_5_0",         "hs_5_0",
    "ds_5_0", "vs_360", "ps_360",  "sce_vp_rsx", "sce_fp_rsx", "agal_vs", "agal_ps"};
const char kGLESPrefix[] = "!!GLES";
const char kATIPrefix[] = "!!ATIfs1.0";
const char kATINotice[] = "@TODO: found ATIfs1.0 shader; those are not supported anymore\n";

// Compares only the prefix's length. A text shorter than the prefix differs at its terminator, so
// an empty text matches no kind.
bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

template <size_t N>
bool StartsWithAny(const char* text, const char* const (&prefixes)[N])
{
    for (const char* prefix : prefixes)
        if (StartsWith(text, prefix))
            return true;
    return false;
}

bool RunsGLESPrograms(int rendererType)
{
    return rendererType == kGfxRendererOpenGLES20 || rendererType == kGfxRendererOpenGLES20Desktop;
}
} // namespace

// Tests prefixes in turn and returns at the first match. "!!GLSL" and "!!GLES" part at the fifth
// character, so the desktop test does not catch programs meant for the factory.
GpuProgram* CreateGpuProgramForRenderer(int rendererType, Prismoda::SubProgram* owner, const std::string& source,
                                        Prismoda::ShaderErrors& errors, GLESProgramFactory factory,
                                        void* factoryContext)
{
    const char* text = source.c_str();
    if (StartsWithAny(text, kForeignDesktopPrefixes))
        return nullptr;
    if (StartsWith(text, kGLESPrefix))
    {
        if (!RunsGLESPrograms(rendererType) || factory == nullptr)
            return nullptr;
        // sizeof counts the terminator, so subtracting one skips exactly the six prefix
        // characters: "!!GLESabc" hands "abc" to the factory.
        return factory(factoryContext, owner, source.substr(sizeof(kGLESPrefix) - 1));
    }
    if (StartsWith(text, kATIPrefix))
    {
        PrintfConsole("%s", kATINotice);
        return nullptr;
    }
    if (StartsWithAny(text, kForeignConsolePrefixes))
        return nullptr;
    // This marker must be the whole text; with anything after it, the text falls through to the
    // unrecognized error.
    if (source == "!!error")
    {
        PrintfConsole("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    }
    if (source.empty())
    {
        errors.AddShaderError("Empty program string", -1, false);
        return nullptr;
    }
    // substr stops at the end of a shorter text, so the message quotes ten characters at most.
    errors.AddShaderError("Unrecognized program string: " + source.substr(0, 10) + " ...", -1, false);
    return nullptr;
}

// Looks at the prefix only and builds nothing. Empty, "!!error" and unrecognized texts count as
// usable here; CreateGpuProgramForRenderer is where they are reported.
bool CheckGpuProgramUsable(int rendererType, const char* source)
{
    // The null renderer accepts every text, even foreign kinds, and does so before any console
    // notice.
    if (rendererType == kGfxRendererNull)
        return true;
    if (StartsWithAny(source, kForeignDesktopPrefixes))
        return false;
    if (StartsWith(source, kGLESPrefix))
        return RunsGLESPrograms(rendererType);
    if (StartsWith(source, kATIPrefix))
    {
        PrintfConsole("%s", kATINotice);
        return false;
    }
    if (StartsWithAny(source, kForeignConsolePrefixes))
        return false;
    return true;
}

bool CheckGpuProgramUsable(const char* source)
{
    // With no device installed the null renderer stands in, so every program passes.
    return CheckGpuProgramUsable(IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNull, source);
}

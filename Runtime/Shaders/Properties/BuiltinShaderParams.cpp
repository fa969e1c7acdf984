// Sections: the source lists; the tables; lookups; names; the value store.
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

// ---- The source lists ------------------------------------------------------------------
namespace
{
// A name's position is its slot number, so the order has to match the kShaderVec constants used to
// index the value store. A list shorter than kShaderVecCount would still compile, but leave null
// names that the sort hands to strcmp.
const char* const kVectorNames[kShaderVecCount] = {
    "ovana_LightColor0", // 0
    "ovana_LightColor1", // 1
    "ovana_LightColor2", // 2
    "ovana_LightColor3", // 3
    "ovana_LightColor4", // 4
    "ovana_LightColor5", // 5
    "ovana_LightColor6", // 6
    "ovana_LightColor7", // 7
    "ovana_LightPosition0", // 8
    "ovana_LightPosition1", // 9
    "ovana_LightPosition2", // 10
    "ovana_LightPosition3", // 11
    "ovana_LightPosition4", // 12
    "ovana_LightPosition5", // 13
    "ovana_LightPosition6", // 14
    "ovana_LightPosition7", // 15
    "glstate_light0_spotDirection", // 16
    "glstate_light1_spotDirection", // 17
    "glstate_light2_spotDirection", // 18
    "glstate_light3_spotDirection", // 19
    "glstate_light4_spotDirection", // 20
    "glstate_light5_spotDirection", // 21
    "glstate_light6_spotDirection", // 22
    "glstate_light7_spotDirection", // 23
    "ovana_LightAtten0", // 24
    "ovana_LightAtten1", // 25
    "ovana_LightAtten2", // 26
    "ovana_LightAtten3", // 27
    "ovana_LightAtten4", // 28
    "ovana_LightAtten5", // 29
    "ovana_LightAtten6", // 30
    "ovana_LightAtten7", // 31
    "glstate_lightmodel_ambient", // 32
    "_WorldSpaceLightPos0", // 33
    "_LightColor0", // 34
    "_WorldSpaceCameraPos", // 35
    "_ProjectionParams", // 36
    "_ScreenParams", // 37
    "_ZBufferParams", // 38
    "_LightPositionRange", // 39
    "ovana_Ambient", // 40
    "ovana_LightmapFade", // 41
    "_ShadowOffsets0", // 42
    "_ShadowOffsets1", // 43
    "_ShadowOffsets2", // 44
    "_ShadowOffsets3", // 45
    "_LightShadowData", // 46
    "ovana_LightShadowBias", // 47
    "_LightSplitsNear", // 48
    "_LightSplitsFar", // 49
    "ovana_ShadowSplitSpheres0", // 50
    "ovana_ShadowSplitSpheres1", // 51
    "ovana_ShadowSplitSpheres2", // 52
    "ovana_ShadowSplitSpheres3", // 53
    "ovana_ShadowSplitSqRadii", // 54
    "ovana_ShadowFadeCenterAndType", // 55
    "ovana_SHAr", // 56
    "ovana_SHAg", // 57
    "ovana_SHAb", // 58
    "ovana_SHBr", // 59
    "ovana_SHBg", // 60
    "ovana_SHBb", // 61
    "ovana_SHC", // 62
    "_Time", // 63
    "_SinTime", // 64
    "_CosTime", // 65
    "_PiTime", // 66
    "ovana_DeltaTime", // 67
    "ovana_4LightPosX0", // 68
    "ovana_4LightPosY0", // 69
    "ovana_4LightPosZ0", // 70
    "ovana_4LightAtten0", // 71
    "ovana_LightmapST", // 72
    "ovana_FogStart", // 73
    "ovana_FogEnd", // 74
    "ovana_FogDensity", // 75
    "ovana_FogColor", // 76
    "ovana_ColorSpaceGrey", // 77
    "ovana_NPOTScale", // 78
    "ovana_CameraWorldClipPlanes0", // 79
    "ovana_CameraWorldClipPlanes1", // 80
    "ovana_CameraWorldClipPlanes2", // 81
    "ovana_CameraWorldClipPlanes3", // 82
    "ovana_CameraWorldClipPlanes4", // 83
    "ovana_CameraWorldClipPlanes5", // 84
    "white_TexelSize", // 85
    "black_TexelSize", // 86
    "red_TexelSize", // 87
    "gray_TexelSize", // 88
    "grey_TexelSize", // 89
    "grayscaleRamp_TexelSize", // 90
    "greyscaleRamp_TexelSize", // 91
    "bump_TexelSize", // 92
    "lightmap_TexelSize", // 93
    "ovana_Lightmap_TexelSize", // 94
    "ovana_LightmapInd_TexelSize", // 95
    "ovana_LightmapThird_TexelSize", // 96
    "_LightTextureB0_TexelSize", // 97
    "_GUIClipTexture_TexelSize", // 98
    "_DitherMaskLOD_TexelSize", // 99
    "ovana_RandomRotation16_TexelSize", // 100
    "_glesFFColor", // 101
    "_glesTextureEnvColor0", // 102
    "_glesTextureEnvColor1", // 103
    "_glesTextureEnvColor2", // 104
    "_glesTextureEnvColor3", // 105
    "_glesTextureEnvColor4", // 106
    "_glesTextureEnvColor5", // 107
    "_glesTextureEnvColor6", // 108
    "_glesTextureEnvColor7", // 109
    "_glesFrontMaterial.emission", // 110
    "_glesFrontMaterial.ambient", // 111
    "_glesFrontMaterial.diffuse", // 112
    "_glesFrontMaterial.specular", // 113
    "_glesFrontMaterial.shininess", // 114
    "_glesAlphaTestReference", // 115
    "_glesFogColor", // 116
    "_glesFogParams", // 117
};

// Slots 5 to 8 hold the four shadow matrices, which kMatrixAliases refers to by number; moving
// them means changing those numbers too.
const char* const kMatrixNames[kShaderMatCount] = {
    "ovana_MatrixV",         "glstate_matrix_projection", "ovana_MatrixVP",  "_WorldToCamera",
    "_CameraToWorld",        "_World2Shadow",             "_World2Shadow1",  "_World2Shadow2",
    "_World2Shadow3",        "ovana_LightmapMatrix",      "_Projector",      "_ProjectorDistance",
    "_ProjectorClip",        "_GUIClipTextureMatrix",     "_LightMatrix0",
};

// Both spellings have slots of their own here: "gray" is 3 and "grey" is 4, so setting one does
// not set the other.
const char* const kTexEnvNames[kShaderTexEnvCount] = {
    "white",    "black",          "red",               "gray",
    "grey",     "grayscaleRamp",  "greyscaleRamp",     "bump",
    "lightmap", "ovana_Lightmap", "ovana_LightmapInd", "ovana_LightmapThird",
    "_DitherMaskLOD", "ovana_RandomRotation16",
};

// Per-draw names count from 0 again. An index therefore means something only together with the
// table it came from: 2 is "_Object2World" here but "ovana_MatrixVP" among the plain matrices.
const char* const kPerDrawMatrixNames[kShaderInstanceMatCount] = {
    "glstate_matrix_mvp",
    "glstate_matrix_modelview0",
    "_Object2World",
    "_World2Object",
    "glstate_matrix_transpose_modelview0",
    "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0",
    "glstate_matrix_texture1",
    "glstate_matrix_texture2",
    "glstate_matrix_texture3",
    "glstate_matrix_texture4",
    "glstate_matrix_texture5",
    "glstate_matrix_texture6",
    "glstate_matrix_texture7",
    "_glesNormalMatrix",
};

const char* const kPerDrawVectorNames[kShaderInstanceVecCount] = {"ovana_Scale"};

// Pairs a spelling with its slot. Several entries may share an index, which is how aliases work.
struct NameAndIndex
{
    // Points at a string literal, so tables can hold it without copying or freeing it.
    const char* name;
    int index;
};

// Older names that shaders still use for the same slots.
const NameAndIndex kVectorAliases[] = {
    {"glstate_light0_diffuse", 0},      {"glstate_light1_diffuse", 1},      {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3},      {"glstate_light0_position", 8},     {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},    {"glstate_light3_position", 11},    {"glstate_light0_attenuation", 24},
    {"glstate_light1_attenuation", 25}, {"glstate_light2_attenuation", 26}, {"glstate_light3_attenuation", 27},
};

// The unnumbered and the 0 spelling both lead to slot 5, the one "_World2Shadow" has.
const NameAndIndex kMatrixAliases[] = {
    {"ovana_World2Shadow", 5},  {"ovana_World2Shadow0", 5}, {"ovana_World2Shadow1", 6},
    {"ovana_World2Shadow2", 7}, {"ovana_World2Shadow3", 8},
};

// ---- The tables ------------------------------------------------------------------------------
struct TableSource
{
    // Canonical names, where the position gives the index.
    const char* const* names;
    int count;
    // Extra spellings with explicit indices; null with a count of 0 when a table has none.
    const NameAndIndex* aliases;
    int aliasCount;
};

// Indexes both kSources and TableSet::tables, so a new kind needs its row in kSources at the same
// position, before kTableCount.
enum TableKind
{
    kVectorTable,
    kMatrixTable,
    kTexEnvTable,
    kPerDrawMatrixTable,
    kPerDrawVectorTable,
    kTableCount
};

const TableSource kSources[kTableCount] = {
    {kVectorNames, kShaderVecCount, kVectorAliases, int(sizeof(kVectorAliases) / sizeof(kVectorAliases[0]))},
    {kMatrixNames, kShaderMatCount, kMatrixAliases, int(sizeof(kMatrixAliases) / sizeof(kMatrixAliases[0]))},
    {kTexEnvNames, kShaderTexEnvCount, nullptr, 0},
    {kPerDrawMatrixNames, kShaderInstanceMatCount, nullptr, 0},
    {kPerDrawVectorNames, kShaderInstanceVecCount, nullptr, 0},
};

struct NameTable
{
    // Walked in order by ScanBuiltinVectorParam; it holds canonical names and aliases alike.
    std::vector<NameAndIndex> sorted; // by strcmp of the names
    // Keys are views of the literals, so they do not depend on the sorted vector staying where it
    // is.
    std::unordered_map<std::string_view, int> byName;
};

struct TableSet
{
    NameTable tables[kTableCount];
};

// Published once fully built, so readers can use it without the lock; gTablesLock guards building
// and deleting.
std::atomic<TableSet*> gTables{nullptr};
std::mutex gTablesLock;

// Builds a complete set that no other thread can see yet. The caller holds gTablesLock and
// publishes the result.
TableSet* BuildTables()
{
    TableSet* set = new TableSet();
    for (int kind = 0; kind < kTableCount; ++kind)
    {
        const TableSource& source = kSources[kind];
        NameTable& table = set->tables[kind];
        for (int i = 0; i < source.count; ++i)
            table.sorted.push_back({source.names[i], i});
        // Aliases join the same list with the slot they stand for, so "glstate_light0_position" is
        // found as 8, just like "ovana_LightPosition0".
        for (int i = 0; i < source.aliasCount; ++i)
            table.sorted.push_back(source.aliases[i]);
        std::sort(table.sorted.begin(), table.sorted.end(),
                  [](const NameAndIndex& a, const NameAndIndex& b) { return std::strcmp(a.name, b.name) < 0; });
        table.byName.reserve(table.sorted.size());
        // emplace keeps the first entry for a repeated name. The sort leaves equal names in no
        // fixed order, so a spelling must not be listed twice with different indices.
        for (const NameAndIndex& entry : table.sorted)
            table.byName.emplace(entry.name, entry.index);
    }
    return set;
}

// Gives the tables, building them on first use. The reference holds until
// CleanupBuiltinShaderParamNames deletes the set.
const TableSet& Tables()
{
    // The acquire pairs with the release store in InitializeBuiltinShaderParamNames: a thread that
    // sees the pointer also sees the filled tables.
    TableSet* set = gTables.load(std::memory_order_acquire);
    if (set == nullptr)
    {
        // Threads that get here together are sorted out by the lock and second check inside, so
        // one set is built and the others pick it up.
        InitializeBuiltinShaderParamNames();
        set = gTables.load(std::memory_order_acquire);
    }
    return *set;
}

// ---- Lookups --------------------------------------------------------------------------------------
bool Find(TableKind kind, const char* name, int& index)
{
    // name must not be null, as the view measures its length. The match is exact and
    // case-sensitive.
    const NameTable& table = Tables().tables[kind];
    auto found = table.byName.find(std::string_view(name));
    if (found == table.byName.end())
        return false;
    // Written on a hit only; after a miss the caller's index keeps its old value.
    index = found->second;
    return true;
}

// Reads the source lists directly, so it needs no built tables and gives the canonical name, never
// an alias: slot 0 is "ovana_LightColor0" even if it was looked up as "glstate_light0_diffuse". An
// index out of range gives null.
const char* NameAt(TableKind kind, int index)
{
    const TableSource& source = kSources[kind];
    return index >= 0 && index < source.count ? source.names[index] : nullptr;
}
} // namespace

void InitializeBuiltinShaderParamNames()
{
    std::lock_guard<std::mutex> lock(gTablesLock);
    // Relaxed is enough for this check because the mutex already orders it against other builders.
    // Calling again while tables exist does nothing.
    if (gTables.load(std::memory_order_relaxed) == nullptr)
        gTables.store(BuildTables(), std::memory_order_release);
}

// No lookup may be running in another thread, since readers take no lock. A later lookup builds
// the tables again.
void CleanupBuiltinShaderParamNames()
{
    std::lock_guard<std::mutex> lock(gTablesLock);
    delete gTables.exchange(nullptr);
}

bool IsBuiltinVectorParam(const char* name, int& index) { return Find(kVectorTable, name, index); }
bool IsBuiltinMatrixParam(const char* name, int& index) { return Find(kMatrixTable, name, index); }
bool IsBuiltinTexEnvParam(const char* name, int& index) { return Find(kTexEnvTable, name, index); }
bool IsBuiltinPerDrawMatrixParam(const char* name, int& index) { return Find(kPerDrawMatrixTable, name, index); }
bool IsBuiltinPerDrawVectorParam(const char* name, int& index) { return Find(kPerDrawVectorTable, name, index); }

// Gives the same answers as IsBuiltinVectorParam, aliases included, but by comparing names one
// after another instead of hashing.
bool ScanBuiltinVectorParam(const char* name, int& index)
{
    const std::vector<NameAndIndex>& entries = Tables().tables[kVectorTable].sorted;
    const size_t count = entries.size();
    size_t i = 0;
    // Adding 4 to i, rather than taking 4 from the unsigned count, keeps the test right for lists
    // shorter than 4. With 118 names and 12 aliases, this loop covers 128 entries in 32 groups.
    for (; i + 4 <= count; i += 4)
    {
        for (size_t k = 0; k < 4; ++k)
            if (std::strcmp(entries[i + k].name, name) == 0)
            {
                index = entries[i + k].index;
                return true;
            }
    }
    // Takes the up to three entries left over, here the last 2 of 130.
    for (; i < count; ++i)
        if (std::strcmp(entries[i].name, name) == 0)
        {
            index = entries[i].index;
            return true;
        }
    return false;
}

// ---- Names -------------------------------------------------------------------------------------------
const char* GetBuiltinVectorParamName(int index) { return NameAt(kVectorTable, index); }
const char* GetBuiltinMatrixParamName(int index) { return NameAt(kMatrixTable, index); }
const char* GetBuiltinTexEnvParamName(int index) { return NameAt(kTexEnvTable, index); }
const char* GetBuiltinPerDrawMatrixParamName(int index) { return NameAt(kPerDrawMatrixTable, index); }
const char* GetBuiltinPerDrawVectorParamName(int index) { return NameAt(kPerDrawVectorTable, index); }

// ---- The value store ------------------------------------------------------------------------------------
BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    // A matrix nobody has set reads as all zeros, not as identity.
    for (Matrix4x4f& matrix : m_Matrices)
        matrix.SetZero();
    // The first four light positions start with x at 1; the other four are left as they were.
    for (int light = 0; light < 4; ++light)
        m_Vectors[kShaderVecLightPosition0 + light].x = 1.0f;
}

namespace
{
// Not owned, and a plain pointer: switching stores while another thread reads it needs outside
// synchronisation.
BuiltinShaderParamValues* gActiveBuiltinValues = nullptr;
}

BuiltinShaderParamValues& GetActiveBuiltinParamValues()
{
    // Made on the first call and kept until exit. Callers get it by non-const reference, so values
    // written while no store is active stay here for later callers.
    static BuiltinShaderParamValues defaults;
    return gActiveBuiltinValues != nullptr ? *gActiveBuiltinValues : defaults;
}

// The store must outlive its time as the active one; null goes back to the shared defaults, with
// whatever was written to them.
void SetActiveBuiltinParamValues(BuiltinShaderParamValues* values) { gActiveBuiltinValues = values; }

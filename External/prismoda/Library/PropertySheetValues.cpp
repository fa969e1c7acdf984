// The value half of the property sheet: float, vector and matrix storage,
// the render-time float, vector and matrix lookups, and the global sheet.
// Nothing here reaches into the sheet's texture environments (the
// destructor hands them to the texture half's deleter), so the graphics
// device can resolve pass operands without the texture half.
//
// Sections: dimension names; construction; storage; lookups; the global sheet.
#include "External/prismoda/Library/PropertySheet.h"

#include <algorithm>

namespace Prismoda
{
namespace
{
// The lookups below fall back to this sheet and skip that step while it is null.
PropertySheet* gGlobalSheet = nullptr;

// Lookups return the address of these zeros when they find nothing, so their callers can
// dereference the result without a null test.
const float kZeroFloat = 0.0f;
const Vector4f kZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
const Matrix4x4f& IdentityMatrix()
{
    // Built on the first call and shared from then on, so lookups can hand out its address.
    static const Matrix4x4f identity;
    return identity;
}

// A null source means the caller did not ask. The lookups call this to the left of a comma in
// their return statements: the source is recorded, then the value after the comma is returned.
void Report(int* source, int value)
{
    if (source != nullptr)
        *source = value;
}

// Any built-in name reads the vector table by its position; a position past
// the table is treated as not found rather than read beyond it.
const Vector4f* BuiltinVector(FastPropertyName name)
{
    const int position = name.BuiltinIndex();
    if (position >= kShaderVecCount)
        return nullptr;
    return &GetActiveBuiltinParamValues().GetVectorParam(BuiltinShaderVectorParam(position));
}

// The unsigned cast turns the -1 of an unset name into the largest value, which passes this test
// too. Lookups must therefore check IsValid first.
bool IsBuiltinIndex(FastPropertyName name) { return std::uint32_t(name.index) >= kBuiltinTagVector; }

// Indexed by PropertyTextureDimension, so the order must match it: 4 gives "cubemap".
const char* const kDimensionNames[kPropertyTexDimCount] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
} // namespace

// ---- Dimension names ---------------------------------------------------------------------
const char* GetTextureDimensionName(int dimension)
{
    if (dimension < 0 || dimension >= kPropertyTexDimCount)
        return "unknown";
    return kDimensionNames[dimension];
}

// ---- Construction ---------------------------------------------------------------------------
PropertySheet::PropertySheet() = default;

PropertySheet::~PropertySheet()
{
    if (m_DeleteTexEnv == nullptr)
        return;
    // The map frees its own nodes but holds the environments as plain pointers, so each one has to
    // go through the deleter while the map still exists.
    for (Textures::value_type& entry : m_Textures)
        m_DeleteTexEnv(entry.second.texEnv);
}

// ---- Storage --------------------------------------------------------------------------------
bool PropertySheet::SetVector(FastPropertyName name, float x, float y, float z, float w)
{
    return SetVector(name, Vector4f(x, y, z, w));
}

bool PropertySheet::SetVector(FastPropertyName name, const Vector4f& value)
{
    // insert leaves an existing entry untouched, hence the assignment below. Either way the vector
    // keeps its address, which the texture companions pointing at it rely on.
    auto inserted = m_Vectors.insert(Vectors::value_type(name, value));
    if (!inserted.second)
        inserted.first->second = value;
    return inserted.second;
}

void PropertySheet::SetVectorComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    // An existing vector is kept and only one component changes; for a new name, setting component
    // 2 to 5 gives (0, 0, 5, 0). The indexing needs x, y, z and w to be adjacent in memory.
    Vector4f& vector = m_Vectors.insert(Vectors::value_type(name, kZeroVector)).first->second;
    (&vector.x)[component] = value;
}

void PropertySheet::SetMatrix(FastPropertyName name, int count, const float* values)
{
    // A null pointer is accepted with a count of 0, which stores an empty entry.
    if (count < 0 || (count > 0 && values == nullptr))
        return;
    auto found = m_Matrices.find(name);
    // The stored count doubles as the entry's capacity. With 20 floats in the pool, growing an
    // entry from 4 to 16 puts it at offset 20 and makes the pool 36 long.
    if (found == m_Matrices.end() || found->second.count < std::uint32_t(count))
    {
        const std::uint32_t offset = std::uint32_t(m_FloatPool.size());
        // Growing may move the pool, which is why entries hold offsets. Pointers obtained earlier
        // from the matrix lookups must not be used after this.
        m_FloatPool.resize_uninitialized(m_FloatPool.size() + count);
        found = m_Matrices.insert_or_assign(name, MatrixEntry{offset, std::uint32_t(count)}).first;
    }
    found->second.count = std::uint32_t(count);
    std::copy(values, values + count, m_FloatPool.begin() + found->second.offset);
}

bool PropertySheet::HasProperty(FastPropertyName name) const
{
    // Color names are not consulted: a name that is marked as a color but has no value gives
    // false.
    return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0 || m_Matrices.count(name) != 0 ||
           m_Textures.count(name) != 0;
}

const float* PropertySheet::GetMatrixStorage(FastPropertyName name, int* count) const
{
    auto found = m_Matrices.find(name);
    if (found == m_Matrices.end())
        return nullptr;
    if (count != nullptr)
        *count = int(found->second.count);
    return m_FloatPool.begin() + found->second.offset;
}

std::size_t PropertySheet::GetMemoryUsage() const
{
    return sizeof(PropertySheet) + m_FloatPool.size() + 20 * m_Vectors.size() + 12 * m_Matrices.size() +
           16 * m_Textures.size() + 8 * (m_Floats.size() + m_ColorNames.size());
}

// ---- Lookups ------------------------------------------------------------------------------------
const float* PropertySheet::GetFloatValue(const PropertySheet* sheet, FastPropertyName name, int* source)
{
    if (!name.IsValid())
        return Report(source, kPropertyUnnamed), &kZeroFloat;
    if (IsBuiltinIndex(name))
    {
        // A float read of a built-in name gives the x component of its vector.
        if (const Vector4f* builtin = BuiltinVector(name))
            return Report(source, kPropertyFromBuiltin), &builtin->x;
        // Built-in names are settled in this block and do not fall through to the sheets.
        return Report(source, kPropertyNotFound), &kZeroFloat;
    }
    if (sheet != nullptr)
    {
        // The given sheet comes first, so its value hides a global one of the same name. The
        // pointer leads into the map, so a later SetFloat on that entry shows through it.
        auto found = sheet->m_Floats.find(name);
        if (found != sheet->m_Floats.end())
            return Report(source, kPropertyFromSheet), &found->second;
    }
    if (gGlobalSheet != nullptr)
    {
        auto found = gGlobalSheet->m_Floats.find(name);
        if (found != gGlobalSheet->m_Floats.end())
            return Report(source, kPropertyFromGlobalSheet), &found->second;
    }
    return Report(source, kPropertyNotFound), &kZeroFloat;
}

// Takes the same steps as GetFloatValue, in the same order, but returns the whole vector and ends
// at the zero vector.
const Vector4f* PropertySheet::GetVectorValue(const PropertySheet* sheet, FastPropertyName name, int* source)
{
    if (!name.IsValid())
        return Report(source, kPropertyUnnamed), &kZeroVector;
    if (IsBuiltinIndex(name))
    {
        if (const Vector4f* builtin = BuiltinVector(name))
            return Report(source, kPropertyFromBuiltin), builtin;
        return Report(source, kPropertyNotFound), &kZeroVector;
    }
    if (sheet != nullptr)
    {
        auto found = sheet->m_Vectors.find(name);
        if (found != sheet->m_Vectors.end())
            return Report(source, kPropertyFromSheet), &found->second;
    }
    if (gGlobalSheet != nullptr)
    {
        auto found = gGlobalSheet->m_Vectors.find(name);
        if (found != gGlobalSheet->m_Vectors.end())
            return Report(source, kPropertyFromGlobalSheet), &found->second;
    }
    return Report(source, kPropertyNotFound), &kZeroVector;
}

MatrixValue PropertySheet::GetMatrixValue(const PropertySheet* sheet, FastPropertyName name, int wanted, int* source)
{
    // The identity and the built-in matrices hold 16 floats, so the count given with them is
    // clamped: wanted 12 gives 12, 40 gives 16 and -1 gives 0.
    const int identityCount = std::max(std::min(wanted, 16), 0);
    const MatrixValue identity = {IdentityMatrix().GetPtr(), identityCount};
    if (!name.IsValid())
        return Report(source, kPropertyUnnamed), identity;
    if (IsBuiltinIndex(name))
    {
        // Only names tagged for the matrix table read it: a vector position
        // (up to 117) would index past its 15 entries.
        if (!name.IsBuiltinMatrix() || name.BuiltinIndex() >= kShaderMatCount)
            return Report(source, kPropertyNotFound), identity;
        const Matrix4x4f& builtin =
            GetActiveBuiltinParamValues().GetMatrixParam(BuiltinShaderMatrixParam(name.BuiltinIndex()));
        return Report(source, kPropertyFromBuiltin), MatrixValue{builtin.GetPtr(), identityCount};
    }
    // The order is the precedence: the given sheet, then the global one.
    const PropertySheet* const sheets[2] = {sheet, gGlobalSheet};
    for (int which = 0; which < 2; ++which)
    {
        if (sheets[which] == nullptr)
            continue;
        auto found = sheets[which]->m_Matrices.find(name);
        if (found == sheets[which]->m_Matrices.end())
            continue;
        const int stored = int(found->second.count);
        // With wanted 16, a stored entry of 12 is passed over and the next sheet gets its turn.
        // With wanted 40, an entry of 32 is accepted and returned with count 32, so callers must
        // go by the returned count.
        if (wanted > 16 || stored >= wanted)
        {
            Report(source, which == 0 ? kPropertyFromSheet : kPropertyFromGlobalSheet);
            return MatrixValue{sheets[which]->m_FloatPool.begin() + found->second.offset, std::min(wanted, stored)};
        }
    }
    return Report(source, kPropertyNotFound), identity;
}

// ---- The global sheet -----------------------------------------------------------------------------
PropertySheet* GetGlobalPropertySheet() { return gGlobalSheet; }
// Only the pointer changes hands: the previous sheet is not deleted. A sheet must be replaced or
// cleared here before it is destroyed, or lookups would still follow it.
void SetGlobalPropertySheet(PropertySheet* sheet) { gGlobalSheet = sheet; }
} // namespace Prismoda

/*
 * Compares a table of engine struct sizes and field offsets with what Mono reports for the managed
 * value types, and turns each mismatch into a line of text. The table takes its numbers from
 * sizeof and offsetof, so a change to an engine struct shifts the expected values with it, while
 * the managed names are spelled by hand and must follow the script side.
 * CheckScriptValueTypeLayouts gets the list from FindScriptValueTypeLayoutDifferences, which runs
 * CompareLayout on each row in table order, and then logs it.
 */
#include "Runtime/Scripting/ScriptingValueTypeLayouts.h"

#include <cstddef>

#include "Runtime/Filters/Mesh/BoneInfluence.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingRaycastHit.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Pairs a managed field name with the byte offset of its engine counterpart, counted from the
// start of the unboxed value. The two sides may use different names: Rect's m_XMin is matched with
// Rectf::x.
struct FieldLayout
{
    const char* name;
    size_t offset;
};

// Fields a row does not list are zeroed by aggregate initialization, so a null name ends the list.
// Matrix4x4 fills all sixteen places and has no such end mark; a type with more fields needs a
// larger array.
struct ValueTypeLayout
{
    const char* className; // in namespace OvanaEngine
    size_t size;
    FieldLayout fields[16];
};

// The step between elements where a row counts them instead of naming a member. For example m12 is
// row 1, column 2: element 1 + 4 * 2 = 9, at byte 36 with four-byte floats.
constexpr size_t kFloat = sizeof(float);

// The matrix is column-major: m<row><column> is element row + 4 column.
const ValueTypeLayout kLayouts[] = {
    {"Vector2", sizeof(Vector2f), {{"x", offsetof(Vector2f, x)}, {"y", offsetof(Vector2f, y)}}},
    {"Vector3", sizeof(Vector3f), {{"x", offsetof(Vector3f, x)}, {"y", offsetof(Vector3f, y)}, {"z", offsetof(Vector3f, z)}}},
    {"Vector4",
     sizeof(Vector4f),
     {{"x", offsetof(Vector4f, x)}, {"y", offsetof(Vector4f, y)}, {"z", offsetof(Vector4f, z)}, {"w", offsetof(Vector4f, w)}}},
    {"Quaternion",
     sizeof(Quaternionf),
     {{"x", offsetof(Quaternionf, x)},
      {"y", offsetof(Quaternionf, y)},
      {"z", offsetof(Quaternionf, z)},
      {"w", offsetof(Quaternionf, w)}}},
    {"Matrix4x4",
     sizeof(Matrix4x4f),
     {{"m00", 0 * kFloat},  {"m10", 1 * kFloat},  {"m20", 2 * kFloat},  {"m30", 3 * kFloat},
      {"m01", 4 * kFloat},  {"m11", 5 * kFloat},  {"m21", 6 * kFloat},  {"m31", 7 * kFloat},
      {"m02", 8 * kFloat},  {"m12", 9 * kFloat},  {"m22", 10 * kFloat}, {"m32", 11 * kFloat},
      {"m03", 12 * kFloat}, {"m13", 13 * kFloat}, {"m23", 14 * kFloat}, {"m33", 15 * kFloat}}},
    {"Color",
     sizeof(ColorRGBAf),
     {{"r", offsetof(ColorRGBAf, r)},
      {"g", offsetof(ColorRGBAf, g)},
      {"b", offsetof(ColorRGBAf, b)},
      {"a", offsetof(ColorRGBAf, a)}}},
    {"Color32",
     sizeof(ColorRGBA8),
     {{"r", offsetof(ColorRGBA8, r)},
      {"g", offsetof(ColorRGBA8, g)},
      {"b", offsetof(ColorRGBA8, b)},
      {"a", offsetof(ColorRGBA8, a)}}},
    {"Rect",
     sizeof(Rectf),
     {{"m_XMin", offsetof(Rectf, x)},
      {"m_YMin", offsetof(Rectf, y)},
      {"m_Width", offsetof(Rectf, width)},
      {"m_Height", offsetof(Rectf, height)}}},
    {"Bounds", sizeof(AABB), {{"m_Center", offsetof(AABB, m_Center)}, {"m_Extents", offsetof(AABB, m_Extent)}}},
    {"BoneWeight",
     sizeof(BoneInfluence),
     {{"m_Weight0", offsetof(BoneInfluence, weight) + 0 * kFloat},
      {"m_Weight1", offsetof(BoneInfluence, weight) + 1 * kFloat},
      {"m_Weight2", offsetof(BoneInfluence, weight) + 2 * kFloat},
      {"m_Weight3", offsetof(BoneInfluence, weight) + 3 * kFloat},
      {"m_BoneIndex0", offsetof(BoneInfluence, boneIndex) + 0 * sizeof(int32_t)},
      {"m_BoneIndex1", offsetof(BoneInfluence, boneIndex) + 1 * sizeof(int32_t)},
      {"m_BoneIndex2", offsetof(BoneInfluence, boneIndex) + 2 * sizeof(int32_t)},
      {"m_BoneIndex3", offsetof(BoneInfluence, boneIndex) + 3 * sizeof(int32_t)}}},
    {"Touch",
     sizeof(TouchRecord),
     {{"fingerId", offsetof(TouchRecord, fingerID)},
      {"m_Position", offsetof(TouchRecord, position)},
      {"deltaPosition", offsetof(TouchRecord, deltaPosition)},
      {"deltaTime", offsetof(TouchRecord, deltaTime)},
      {"tapCount", offsetof(TouchRecord, tapCount)},
      {"phase", offsetof(TouchRecord, phase)}}},
    {"RaycastHit",
     sizeof(ScriptingRaycastHit),
     {{"m_Point", offsetof(ScriptingRaycastHit, point)},
      {"m_Normal", offsetof(ScriptingRaycastHit, normal)},
      {"m_FaceID", offsetof(ScriptingRaycastHit, faceID)},
      {"m_Distance", offsetof(ScriptingRaycastHit, distance)},
      {"m_UV", offsetof(ScriptingRaycastHit, uv)},
      {"m_Collider", offsetof(ScriptingRaycastHit, collider)}}},
};

void CompareLayout(MonoImage* image, const ValueTypeLayout& layout, std::vector<std::string>& differences)
{
    const std::string name = std::string("OvanaEngine.") + layout.className;
    MonoClass* klass = mono_class_from_name(image, "OvanaEngine", layout.className);
    if (klass == nullptr)
    {
        // Without the class there is nothing to measure, so a missing type gives this one line and
        // none for its fields.
        differences.push_back(name + ": not in the engine image");
        return;
    }
    uint32_t alignment = 0;
    // The size of the bare value, without an object header, so it compares directly with sizeof.
    // Mono also hands back the alignment, which is not compared.
    const size_t size = static_cast<size_t>(mono_class_value_size(klass, &alignment));
    // A wrong size does not end the check: the field lines that follow can show which member
    // moved.
    if (size != layout.size)
        differences.push_back(name + ": " + std::to_string(size) + " bytes, the engine has " + std::to_string(layout.size));
    for (const FieldLayout& field : layout.fields)
    {
        // Ends a row with fewer than sixteen fields; a full row ends with the array.
        if (field.name == nullptr)
            break;
        MonoClassField* managed = mono_class_get_field_from_name(klass, field.name);
        if (managed == nullptr)
        {
            differences.push_back(name + ": no field " + field.name);
            continue;
        }
        // A value type's field offsets count the boxed object's header.
        const size_t offset = mono_field_get_offset(managed) - sizeof(MonoObject);
        // With a 16-byte header, Mono reports 24 for Vector3's z, and 24 - 16 = 8 matches
        // offsetof(Vector3f, z).
        if (offset != field.offset)
            differences.push_back(name + ": field " + field.name + " at " + std::to_string(offset) + ", the engine has " +
                                  std::to_string(field.offset));
    }
}
}

std::vector<std::string> FindScriptValueTypeLayoutDifferences(MonoImage* engineImage)
{
    std::vector<std::string> differences;
    // A null image gives an empty list, the same result as a full match.
    if (engineImage == nullptr)
        return differences;
    for (const ValueTypeLayout& layout : kLayouts)
        CompareLayout(engineImage, layout, differences);
    return differences;
}

bool CheckScriptValueTypeLayouts(MonoImage* engineImage)
{
    const std::vector<std::string> differences = FindScriptValueTypeLayoutDifferences(engineImage);
    for (const std::string& difference : differences)
        ErrorString(("Script value type layout differs from the engine's: " + difference).c_str());
    return differences.empty();
}

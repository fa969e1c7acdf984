/*
 * Reads values by name, from the device's store for tagged vectors and matrices and otherwise from
 * the sheet's own maps. A float is the x of a vector entry, so a float and a vector set under one
 * name share that entry and the later one wins. Results are returned by value.
 */
#include "Runtime/Shaders/PropertySheet.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace Prismoda
{
float PropertySheet::GetFloatValue(const PropertySheet* sheet, FastPropertyName name)
{
    return GetVectorValue(sheet, name).x;
}

Vector4f PropertySheet::GetVectorValue(const PropertySheet* sheet, FastPropertyName name)
{
    if (name.IsBuiltinVector())
    {
        // A built-in name never falls back to the sheet, even if a value was set there under it.
        // The range test keeps a position of 118 or more from reading past the store's array.
        if (!IsGfxDevice() || name.BuiltinIndex() >= kShaderVecCount)
            return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        return GetGfxDevice().GetBuiltinParamValues().GetVectorParam(BuiltinShaderVectorParam(name.BuiltinIndex()));
    }
    if (sheet != nullptr)
    {
        auto found = sheet->m_Vectors.find(name);
        if (found != sheet->m_Vectors.end())
            return found->second;
    }
    return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
}

Matrix4x4f PropertySheet::GetMatrixValue(const PropertySheet* sheet, FastPropertyName name)
{
    if (name.IsBuiltinMatrix())
    {
        if (!IsGfxDevice() || name.BuiltinIndex() >= kShaderMatCount)
            return Matrix4x4f();
        return GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(BuiltinShaderMatrixParam(name.BuiltinIndex()));
    }
    if (sheet != nullptr)
    {
        auto found = sheet->m_Matrices.find(name);
        if (found != sheet->m_Matrices.end())
            return found->second;
    }
    return Matrix4x4f();
}

PropertySheet::TextureProperty PropertySheet::GetTextureValue(const PropertySheet* sheet, FastPropertyName name)
{
    // No tag test here: a built-in texture name is searched in the sheet like any other.
    if (sheet != nullptr)
    {
        auto found = sheet->m_Textures.find(name);
        if (found != sheet->m_Textures.end())
            return found->second;
    }
    return TextureProperty();
}
} // namespace Prismoda

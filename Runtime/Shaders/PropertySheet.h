#pragma once
// The values a material hands its programs, by interned name: floats,
// vectors, matrices and textures. Built-in names (tagged interned names)
// resolve to the graphics device's built-in values instead. Materials build
// their sheets on this.

#include <map>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"

namespace Prismoda
{
class PropertySheet
{
public:
    struct TextureProperty
    {
        TextureID texture = 0;
        TextureDimension dimension = kTexDim2D;
    };

    void SetFloat(FastPropertyName name, float value) { m_Vectors[name] = Vector4f(value, 0.0f, 0.0f, 0.0f); }
    void SetVector(FastPropertyName name, const Vector4f& value) { m_Vectors[name] = value; }
    void SetMatrix(FastPropertyName name, const Matrix4x4f& value) { m_Matrices[name] = value; }
    void SetTexture(FastPropertyName name, TextureID texture, TextureDimension dimension)
    {
        m_Textures[name] = {texture, dimension};
    }

    // Null sheets and absent names give zero (identity for matrices, no texture).
    static float GetFloatValue(const PropertySheet* sheet, FastPropertyName name);
    static Vector4f GetVectorValue(const PropertySheet* sheet, FastPropertyName name);
    static Matrix4x4f GetMatrixValue(const PropertySheet* sheet, FastPropertyName name);
    static TextureProperty GetTextureValue(const PropertySheet* sheet, FastPropertyName name);

private:
    std::map<FastPropertyName, Vector4f> m_Vectors;
    std::map<FastPropertyName, Matrix4x4f> m_Matrices;
    std::map<FastPropertyName, TextureProperty> m_Textures;
};
} // namespace Prismoda

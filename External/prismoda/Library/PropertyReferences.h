#pragma once
// The operands of a pass that are either constants or names of shader
// properties: a float, a four-component vector and a texture matrix. Each is
// resolved against the property sheet of the material being drawn every time
// the pass is applied; a null sheet reads the global sheet only.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"

namespace Prismoda
{
class PropertySheet;

struct FloatRef
{
    float value = 0.0f;
    // -1 (unset) for a constant.
    FastPropertyName property;

    FloatRef() = default;
    static FloatRef Constant(float value);
    static FloatRef Property(FastPropertyName property);
    void SetConstant(float constant);
    // Stores only the property; the value stays as it was.
    void SetProperty(FastPropertyName name) { property = name; }
    float Get(const PropertySheet* sheet) const;
};

struct VectorRef
{
    FloatRef x, y, z, w;
    // -1 when the vector is given by its four components.
    FastPropertyName property;

    VectorRef() = default;
    static VectorRef Constant(float x, float y, float z, float w);
    static VectorRef Property(FastPropertyName property);
    Vector4f Get(const PropertySheet* sheet) const;
};

struct MatrixRef
{
    Matrix4x4f matrix; // column-major
    // -1 for the constant matrix.
    FastPropertyName property;

    // The constant matrix, or the sheet's 16 floats of the property.
    const float* Get(const PropertySheet* sheet) const;
};
} // namespace Prismoda

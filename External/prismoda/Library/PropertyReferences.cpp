/*
 * Resolves pass operands: a valid property name is looked up through the property sheet on each
 * Get, and without one the stored constant is used.
 */
#include "External/prismoda/Library/PropertyReferences.h"

#include "External/prismoda/Library/PropertySheet.h"

namespace Prismoda
{
FloatRef FloatRef::Constant(float constant)
{
    FloatRef reference;
    reference.SetConstant(constant);
    return reference;
}

FloatRef FloatRef::Property(FastPropertyName name)
{
    FloatRef reference;
    reference.SetProperty(name);
    return reference;
}

void FloatRef::SetConstant(float constant)
{
    value = constant;
    // Get prefers a valid name, so the constant would be ignored if the old name stayed.
    property = FastPropertyName();
}

float FloatRef::Get(const PropertySheet* sheet) const
{
    if (!property.IsValid())
        return value;
    return *PropertySheet::GetFloatValue(sheet, property);
}

VectorRef VectorRef::Constant(float cx, float cy, float cz, float cw)
{
    VectorRef reference;
    reference.x = FloatRef::Constant(cx);
    reference.y = FloatRef::Constant(cy);
    reference.z = FloatRef::Constant(cz);
    reference.w = FloatRef::Constant(cw);
    return reference;
}

VectorRef VectorRef::Property(FastPropertyName name)
{
    VectorRef reference;
    reference.property = name;
    return reference;
}

Vector4f VectorRef::Get(const PropertySheet* sheet) const
{
    // A vector property hides all four components; without one, each component resolves by itself
    // and may name its own property.
    if (property.IsValid())
        return *PropertySheet::GetVectorValue(sheet, property);
    return Vector4f(x.Get(sheet), y.Get(sheet), z.Get(sheet), w.Get(sheet));
}

const float* MatrixRef::Get(const PropertySheet* sheet) const
{
    if (!property.IsValid())
        return matrix.GetPtr();
    // Asking for 16 skips shorter entries, so the pointer leads to at least 16 floats and the
    // count can be dropped.
    return PropertySheet::GetMatrixValue(sheet, property, 16).values;
}
} // namespace Prismoda

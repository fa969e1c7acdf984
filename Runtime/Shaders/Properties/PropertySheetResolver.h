#pragma once
// How the graphics device resolves the values a pass refers to: a constant,
// or a material property by interned name looked up in a property sheet
// (falling back to the global properties). The shader and material module
// installs the resolver that reads its property sheets; until then every
// reference resolves to the constant it carries.

#include "Runtime/Math/Color.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"

namespace Prismoda
{
class PropertySheet;

// A float of a pass: `name` unset means the value is the constant.
struct FloatRef
{
    float value = 0.0f;
    FastPropertyName name;

    float Get(const PropertySheet* sheet) const;
};

// A colour or vector of a pass, as FloatRef.
struct VectorRef
{
    ColorRGBAf value;
    FastPropertyName name;

    ColorRGBAf Get(const PropertySheet* sheet) const;
};
} // namespace Prismoda

class PropertySheetResolver
{
public:
    virtual ~PropertySheetResolver() = default;
    virtual float ResolveFloat(const Prismoda::FloatRef& reference, const Prismoda::PropertySheet* sheet) = 0;
    virtual ColorRGBAf ResolveVector(const Prismoda::VectorRef& reference, const Prismoda::PropertySheet* sheet) = 0;
};

// The caller keeps ownership; null puts back the constants-only resolver.
void SetPropertySheetResolver(PropertySheetResolver* resolver);
PropertySheetResolver& GetPropertySheetResolver();

/*
 * Sends each reference's Get through one process-wide resolver, which can be replaced at run time
 * and defaults to a static object that ignores the sheet.
 */
#include "Runtime/Shaders/Properties/PropertySheetResolver.h"

namespace
{
// No property sheets exist without the shader module: a reference is its constant.
class ConstantsOnlyResolver : public PropertySheetResolver
{
public:
    float ResolveFloat(const Prismoda::FloatRef& reference, const Prismoda::PropertySheet*) override
    {
        return reference.value;
    }
    ColorRGBAf ResolveVector(const Prismoda::VectorRef& reference, const Prismoda::PropertySheet*) override
    {
        return reference.value;
    }
};

ConstantsOnlyResolver gConstantsOnly;
// Never null, since the setter turns null into the default, so the getter dereferences it
// untested. Only the pointer is kept: an installed resolver must stay alive until another replaces
// it.
PropertySheetResolver* gResolver = &gConstantsOnly;
} // namespace

void SetPropertySheetResolver(PropertySheetResolver* resolver)
{
    gResolver = resolver != nullptr ? resolver : &gConstantsOnly;
}

PropertySheetResolver& GetPropertySheetResolver() { return *gResolver; }

namespace Prismoda
{
float FloatRef::Get(const PropertySheet* sheet) const { return GetPropertySheetResolver().ResolveFloat(*this, sheet); }
ColorRGBAf VectorRef::Get(const PropertySheet* sheet) const
{
    return GetPropertySheetResolver().ResolveVector(*this, sheet);
}
} // namespace Prismoda

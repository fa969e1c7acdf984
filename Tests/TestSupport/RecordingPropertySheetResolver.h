#pragma once
// A property-sheet resolver for tests until materials exist: it answers
// property references from its own table (the constant when a name is not in
// it) and records every resolution as "float <name>" or "vector <name>"
// ("constant" for a reference without a name). Installed for its lifetime.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Shaders/Properties/PropertySheetResolver.h"

class RecordingPropertySheetResolver : public PropertySheetResolver
{
public:
    RecordingPropertySheetResolver() { SetPropertySheetResolver(this); }
    ~RecordingPropertySheetResolver() override { SetPropertySheetResolver(nullptr); }
    RecordingPropertySheetResolver(const RecordingPropertySheetResolver&) = delete;
    RecordingPropertySheetResolver& operator=(const RecordingPropertySheetResolver&) = delete;

    float ResolveFloat(const Prismoda::FloatRef& reference, const Prismoda::PropertySheet* sheet) override
    {
        lastSheet = sheet;
        if (!reference.name.IsValid())
        {
            resolved.push_back("float constant");
            return reference.value;
        }
        resolved.push_back(std::string("float ") + reference.name.GetName());
        auto found = floats.find(reference.name.GetName());
        return found != floats.end() ? found->second : reference.value;
    }

    ColorRGBAf ResolveVector(const Prismoda::VectorRef& reference, const Prismoda::PropertySheet* sheet) override
    {
        lastSheet = sheet;
        if (!reference.name.IsValid())
        {
            resolved.push_back("vector constant");
            return reference.value;
        }
        resolved.push_back(std::string("vector ") + reference.name.GetName());
        auto found = vectors.find(reference.name.GetName());
        return found != vectors.end() ? found->second : reference.value;
    }

    std::map<std::string, float> floats;
    std::map<std::string, ColorRGBAf> vectors;
    std::vector<std::string> resolved;
    const Prismoda::PropertySheet* lastSheet = nullptr;
};

// The texture half of the property sheet: copying and the deleter of the
// texture environments the sheet owns, texture properties
// with their "_ST" and "_TexelSize" companions, the texture setters, and the
// texture-environment lookups.
//
// Sections: construction; texture properties; setters; lookups.
#include "External/prismoda/Library/PropertySheet.h"

#include <cstdio>
#include <string>

#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/Utilities/LogAssert.h"

namespace Prismoda
{
namespace
{
const char* const kPropertiesSource = "External/prismoda/Library/properties";
// Passed to AssignTexture as the line to log, so a dimension error tells which of the two setters
// was called.
const int kSetTextureLine = 140;
const int kSetTextureWithPlacementLine = 191;

// Texture ID 0 is what AssignTexture stores for a null texture, so the lookups pass over an
// environment that has been emptied.
bool IsUsable(const TexEnv* environment, int wanted)
{
    return environment != nullptr && environment->GetTextureID() != 0 &&
           (environment->GetDimension() == wanted || wanted == kPropertyTexDimAny);
}

void Report(int* source, int value)
{
    if (source != nullptr)
        *source = value;
}

// The companion vector of a texture property: the device's built-in vector
// when the companion's name is one, else this sheet's entry (made with the
// default unless it exists).
Vector4f* CompanionVector(PropertySheet::Vectors& vectors, FastPropertyName texture, const char* suffix,
                          const Vector4f& initial)
{
    const std::string companionName = std::string(texture.GetName()) + suffix;
    const FastPropertyName companion(companionName.c_str());
    if (companion.IsBuiltinVector() && companion.BuiltinIndex() < kShaderVecCount)
        return &GetActiveBuiltinParamValues().GetWritableVectorParam(BuiltinShaderVectorParam(companion.BuiltinIndex()));
    // insert leaves an existing entry as it is, so a value set earlier survives. The pointer is
    // kept in the TextureProperty, so Vectors must not move its elements when it grows.
    return &vectors.insert(PropertySheet::Vectors::value_type(companion, initial)).first->second;
}

void DeleteTexEnv(TexEnv* environment) { delete environment; }
} // namespace

// ---- Construction ---------------------------------------------------------------------------------
PropertySheet::PropertySheet(const PropertySheet& source)
    : ThreadSharedObject(), m_Floats(source.m_Floats), m_Vectors(source.m_Vectors), m_Matrices(source.m_Matrices),
      m_FloatPool(source.m_FloatPool), m_ColorNames(source.m_ColorNames)
{
    // Textures cannot be copied like the other members, because their companion pointers can lead
    // into the source's vectors. Each is inserted anew and gets its pointers from m_Vectors, which
    // the initialiser list has already filled, or from the device's built-ins.
    for (const Textures::value_type& entry : source.m_Textures)
    {
        TextureProperty& copy = InsertTextureProperty(entry.first, new TexEnv(*entry.second.texEnv));
        // The pointers are equal when the companion is a device built-in that both sheets share;
        // there is then nothing to copy.
        if (entry.second.scaleOffset != nullptr && copy.scaleOffset != entry.second.scaleOffset)
            *copy.scaleOffset = *entry.second.scaleOffset;
        if (entry.second.texelSize != nullptr && copy.texelSize != entry.second.texelSize)
            *copy.texelSize = *entry.second.texelSize;
    }
}

// ---- Texture properties ----------------------------------------------------------------------------------
void PropertySheet::UpdateTextureCompanions(FastPropertyName name, TextureProperty& property)
{
    if (property.scaleOffset == nullptr)
        property.scaleOffset = CompanionVector(m_Vectors, name, "_ST", Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    if (property.texelSize == nullptr)
        property.texelSize = CompanionVector(m_Vectors, name, "_TexelSize", Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
}

// Takes ownership of environment and replaces what the name held. It must not be the environment
// already stored there, because that one is deleted before the new pointer is stored.
PropertySheet::TextureProperty& PropertySheet::InsertTextureProperty(FastPropertyName name, TexEnv* environment)
{
    environment->SetOwnerSheet(this);
    m_DeleteTexEnv = &DeleteTexEnv;
    TextureProperty& property = m_Textures[name];
    delete property.texEnv;
    // Clearing the companion pointers makes them be looked up again; the vectors themselves stay
    // in the sheet with their values.
    property = TextureProperty();
    property.texEnv = environment;
    UpdateTextureCompanions(name, property);
    return property;
}

PropertySheet::TextureProperty& PropertySheet::GetOrCreateTextureProperty(FastPropertyName name)
{
    auto found = m_Textures.find(name);
    if (found != m_Textures.end())
        return found->second;
    return InsertTextureProperty(name, new TexEnv());
}

// The copy exists before the old environment is deleted, so the argument may be the one this sheet
// holds under the name.
PropertySheet::TextureProperty& PropertySheet::AddTextureProperty(FastPropertyName name, const TexEnv& environment)
{
    return InsertTextureProperty(name, new TexEnv(environment));
}

// Looks only in this sheet and returns an environment even when it has no texture; null means the
// name has no entry.
TexEnv* PropertySheet::GetTexEnvRaw(FastPropertyName name) const
{
    auto found = m_Textures.find(name);
    return found != m_Textures.end() ? found->second.texEnv : nullptr;
}

const PropertySheet::TextureProperty* PropertySheet::GetTextureProperty(FastPropertyName name) const
{
    auto found = m_Textures.find(name);
    return found != m_Textures.end() ? &found->second : nullptr;
}

// ---- Setters ----------------------------------------------------------------------------------------------
PropertySheet::TextureProperty& PropertySheet::AssignTexture(FastPropertyName name, Texture* texture, int line)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    UpdateTextureCompanions(name, property);
    TexEnv& environment = *property.texEnv;
    if (texture == nullptr)
    {
        // A null texture keeps the property and its environment, only emptied, and must return
        // before the reads from texture below.
        environment.SetTexture(0, 0, nullptr, property.scaleOffset);
        *property.texelSize = Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
        return property;
    }
    environment.SetTexture(texture->GetMainTextureID(), texture->GetDimension(), texture, property.scaleOffset);
    *property.texelSize = Vector4f(texture->GetTexelSize().x, texture->GetTexelSize().y, float(texture->GetGLWidth()),
                                   float(texture->GetGLHeight()));
    // A mismatch is only logged; the assignment above stands.
    const int declared = environment.GetDeclaredDimension();
    if (declared != kPropertyTexDimAny && declared != texture->GetDimension())
    {
        char message[256];
        std::snprintf(message, sizeof(message),
                      "Error assigning %s texture to %s texture property '%s': Dimensions must match",
                      GetTextureDimensionName(texture->GetDimension()), GetTextureDimensionName(declared),
                      name.GetName());
        LogMessage(message, 0, kPropertiesSource, line, kLogModeError);
    }
    return property;
}

void PropertySheet::UpdateScaleOffset(TextureProperty& property)
{
    const TexEnv& environment = *property.texEnv;
    *property.scaleOffset =
        Vector4f(environment.GetScale()[0] * environment.GetUVScale()[0],
                 environment.GetScale()[1] * environment.GetUVScale()[1], environment.GetOffset()[0],
                 environment.GetOffset()[1]);
}

TexEnv* PropertySheet::SetTexture(FastPropertyName name, Texture* texture)
{
    TextureProperty& property = AssignTexture(name, texture, kSetTextureLine);
    UpdateScaleOffset(property);
    return property.texEnv;
}

void PropertySheet::SetTextureWithPlacement(FastPropertyName name, Texture* texture, float scaleX, float scaleY,
                                            float offsetX, float offsetY, float pivotX, float pivotY, float rotation)
{
    TextureProperty& property = AssignTexture(name, texture, kSetTextureWithPlacementLine);
    TexEnv& environment = *property.texEnv;
    environment.SetOffset(offsetX, offsetY);
    environment.SetScale(scaleX, scaleY);
    environment.SetPivot(pivotX, pivotY);
    environment.SetRotation(rotation);
    UpdateScaleOffset(property);
}

void PropertySheet::SetTextureScaleOffsetComponent(FastPropertyName name, int component, float value)
{
    // Components 0 and 1 are the scale, 2 and 3 the offset. Another number returns before a
    // property is made for the name.
    if (component < 0 || component > 3)
        return;
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetScaleOffsetComponent(component, value);
    // The environment is given the raw value and the vector the scaled one: 3 with a UV scale of
    // 0.5 goes in as 3 and 1.5. Offset components use 1, as the UV scale applies to x and y only.
    const float uvScale = component < 2 ? property.texEnv->GetUVScale()[component] : 1.0f;
    (&property.scaleOffset->x)[component] = value * uvScale;
}

void PropertySheet::SetTextureOffset(FastPropertyName name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetOffset(x, y);
    // The offset takes no UV scale, so it can be written directly, and the scale in x and y stays
    // as it is.
    property.scaleOffset->z = x;
    property.scaleOffset->w = y;
}

void PropertySheet::SetTextureRotation(FastPropertyName name, float degrees)
{
    GetOrCreateTextureProperty(name).texEnv->SetRotation(degrees);
}

// ---- Lookups ------------------------------------------------------------------------------------------------
TexEnv* PropertySheet::GetTexEnv(const PropertySheet* sheet, FastPropertyName name, int wanted, int* source)
{
    // Tries the built-in, this sheet, the default texture named by the sheet's entry, the global
    // sheet and last the default environment; an entry without a texture or of the wrong dimension
    // passes the search on. The unsigned comparison also brings a negative index here.
    if (std::uint32_t(name.index) >= kBuiltinTagVector)
    {
        // Only names tagged for the texture table have a built-in environment.
        TexEnv* builtin = FindBuiltinTexEnv(name);
        if (IsUsable(builtin, wanted))
            return Report(source, kPropertyFromBuiltin), builtin;
    }
    if (sheet != nullptr)
    {
        TexEnv* own = sheet->GetTexEnvRaw(name);
        if (IsUsable(own, wanted))
            return Report(source, kPropertyFromSheet), own;
        // The default name counts only when the sheet has an entry for name that was not usable.
        // It is looked up among the built-ins or in the global sheet, not in this sheet.
        const FastPropertyName defaultName = own != nullptr ? own->GetDefaultTextureName() : FastPropertyName();
        if (defaultName.IsValid())
        {
            const bool builtin = std::uint32_t(defaultName.index) >= kBuiltinTagVector;
            const PropertySheet* global = GetGlobalPropertySheet();
            TexEnv* standIn = builtin ? FindBuiltinTexEnv(defaultName)
                                      : (global != nullptr ? global->GetTexEnvRaw(defaultName) : nullptr);
            if (IsUsable(standIn, wanted))
                return Report(source, builtin ? kPropertyFromBuiltin : kPropertyFromGlobalSheet), standIn;
        }
    }
    if (const PropertySheet* global = GetGlobalPropertySheet())
    {
        TexEnv* shared = global->GetTexEnvRaw(name);
        if (IsUsable(shared, wanted))
            return Report(source, kPropertyFromGlobalSheet), shared;
    }
    // The result is never null, so a miss shows only in source.
    return Report(source, kPropertyNotFound), &GetDefaultTexEnv(wanted);
}

void PropertySheet::GetTexEnvInfo(const PropertySheet* sheet, FastPropertyName name, int& dimension, int& texGen)
{
    const TexEnv* found = nullptr;
    if (std::uint32_t(name.index) >= kBuiltinTagVector)
        found = FindBuiltinTexEnv(name);
    else
    {
        // The sheet's entry hides the global one even when it has no texture; only a missing entry
        // falls through, unlike in GetTexEnv.
        found = sheet != nullptr ? sheet->GetTexEnvRaw(name) : nullptr;
        const PropertySheet* global = GetGlobalPropertySheet();
        if (found == nullptr && global != nullptr)
            found = global->GetTexEnvRaw(name);
    }
    // Pass::GetChannels relies on -1 for a name found nowhere: it then does not spread the generic
    // coordinates to that stage.
    dimension = found != nullptr ? found->GetDimension() : -1;
    texGen = found != nullptr ? found->GetTexGen() : -1;
}
} // namespace Prismoda

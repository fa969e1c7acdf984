// The material family (OvanaEngine.Material): materials made from script (a
// copy of another, or one on a new shader from shader text), the shader,
// property values by name (colours, floats, matrices, textures and their
// offsets) and the passes. Each call resolves its receiver to
// a Material; a null, destroyed or non-material one raises the null-reference
// exception and the call returns at once.
//
// Property names arrive as managed strings and are interned; a null name is
// the invalid name, which no property has (reads give 0).
//
// Sections: names and receivers; creation; the shader; values; passes; the
// table.

#include <string>

#include "Runtime/Camera/RenderLoops/LightmapSetup.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// ---- Names and receivers -------------------------------------------------------------------------
FastPropertyName ScriptingStringToPropertyName(MonoString* name)
{
    FastPropertyName property;
    if (name != nullptr)
        property.Init(ScriptingStringToUTF8(name).c_str());
    return property;
}

Material* Self(MonoObject* self)
{
    return GetNativeFromManaged<Material>(self);
}

// The shader behind a wrapper, or null for null, a destroyed object or an
// object of another class.
Object* TryGetShader(MonoObject* wrapper)
{
    Object* object = TryGetNativeFromManaged<Object>(wrapper);
    return object != nullptr && Object::IsDerivedFromClassID(object->GetClassIDVirtual(), kShaderClassID) ? object
                                                                                                       : nullptr;
}

// ---- Creation -------------------------------------------------------------------------------------
// The managed object becomes the wrapper of a copy of source (name, shader
// and saved values).
void Material_Internal_CreateWithMaterial(MonoObject* self, MonoObject* source)
{
    Material* original = GetNativeFromManaged<Material>(source);
    if (original == nullptr)
        return;
    Material* copy = Material::CreateFromMaterial(*original, 0);
    if (self != nullptr)
        AttachManagedWrapper(*copy, self);
}

// A new shader from the text and a material on it, named after the shader.
// Text that does not parse still gives a shader (drawing as the default one).
void Material_Internal_CreateWithString(MonoObject* self, MonoString* contents)
{
    const std::string text = ScriptingStringToUTF8(contents);
    Material* material = Material::CreateFromShaderSource(text, 0);
    if (material == nullptr)
    {
        ErrorString("A material cannot be made from shader text: no shaders can be made here");
        return;
    }
    if (self != nullptr)
        AttachManagedWrapper(*material, self);
}

// ---- The shader --------------------------------------------------------------------------------------
// The default shader's wrapper when the material names none.
MonoObject* Material_get_shader(MonoObject* self)
{
    Material* material = Self(self);
    return material != nullptr ? GetManagedWrapper(material->GetShader()) : nullptr;
}

// Null, a destroyed shader or an object of another class clears the reference.
void Material_set_shader(MonoObject* self, MonoObject* shader)
{
    if (Material* material = Self(self))
        material->SetShader(TryGetShader(shader));
}

// ---- Values ---------------------------------------------------------------------------------------------
MonoBoolean Material_HasProperty(MonoObject* self, MonoString* name)
{
    Material* material = Self(self);
    return material != nullptr && material->HasProperty(ScriptingStringToPropertyName(name));
}

float Material_GetFloat(MonoObject* self, MonoString* name)
{
    Material* material = Self(self);
    return material != nullptr ? material->GetFloat(ScriptingStringToPropertyName(name)) : 0.0f;
}

void Material_SetFloat(MonoObject* self, MonoString* name, float value)
{
    if (Material* material = Self(self))
        material->SetFloat(ScriptingStringToPropertyName(name), value);
}

ColorRGBAf Material_GetColor(MonoObject* self, MonoString* name)
{
    Material* material = Self(self);
    return material != nullptr ? material->GetColor(ScriptingStringToPropertyName(name))
                               : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
}

void Material_INTERNAL_CALL_SetColor(MonoObject* self, MonoString* name, const ColorRGBAf* color)
{
    if (Material* material = Self(self))
        material->SetColor(ScriptingStringToPropertyName(name), *color);
}

void Material_INTERNAL_CALL_SetMatrix(MonoObject* self, MonoString* name, const Matrix4x4f* matrix)
{
    if (Material* material = Self(self))
        material->SetMatrix(ScriptingStringToPropertyName(name), *matrix);
}

// The texture's wrapper, or null when the property holds none.
MonoObject* Material_GetTexture(MonoObject* self, MonoString* name)
{
    Material* material = Self(self);
    return material != nullptr ? GetManagedWrapper(material->GetTexture(ScriptingStringToPropertyName(name))) : nullptr;
}

// Null, a destroyed texture or an object of another class sets no texture.
void Material_SetTexture(MonoObject* self, MonoString* name, MonoObject* texture)
{
    if (Material* material = Self(self))
        material->SetTexture(ScriptingStringToPropertyName(name), TryGetNativeFromManaged<Texture>(texture));
}

// (0, 0) when the material has no such texture property.
void Material_Internal_GetTextureOffset(MonoObject* self, MonoString* name, Vector2f* offset)
{
    if (Material* material = Self(self))
        *offset = material->GetTextureOffset(ScriptingStringToPropertyName(name));
}

void Material_INTERNAL_CALL_SetTextureOffset(MonoObject* self, MonoString* name, const Vector2f* offset)
{
    if (Material* material = Self(self))
        material->SetTextureOffset(ScriptingStringToPropertyName(name), *offset);
}

// ---- Passes -------------------------------------------------------------------------------------------------
// A pass outside the shader's active sub-shader logs and gives false; true
// when the pass was applied with channels to draw with.
MonoBoolean Material_SetPass(MonoObject* self, int pass)
{
    Material* material = Self(self);
    if (material == nullptr)
        return false;
    const int count = material->GetPassCount();
    if (pass < 0 || pass >= count)
    {
        ErrorStringObject(Format("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.",
                                 pass, material->GetName(), count),
                          material->GetInstanceID());
        return false;
    }
    // A pass whose options the current quality level does not offer is never applied.
    if (!ArePassRequirementsMet(pass, *material))
        return false;
    return material->SetPass(pass, 0) != nullptr;
}

// ---- The table ------------------------------------------------------------------------------------------------
const InternalCallEntry kMaterialCalls[] = {
    {"OvanaEngine.Material::Internal_CreateWithMaterial", InternalCall(&Material_Internal_CreateWithMaterial)},
    {"OvanaEngine.Material::Internal_CreateWithString", InternalCall(&Material_Internal_CreateWithString)},
    {"OvanaEngine.Material::get_shader", InternalCall(&Material_get_shader)},
    {"OvanaEngine.Material::set_shader", InternalCall(&Material_set_shader)},
    {"OvanaEngine.Material::SetPass", InternalCall(&Material_SetPass)},
    {"OvanaEngine.Material::HasProperty", InternalCall(&Material_HasProperty)},
    {"OvanaEngine.Material::GetFloat", InternalCall(&Material_GetFloat)},
    {"OvanaEngine.Material::SetFloat", InternalCall(&Material_SetFloat)},
    {"OvanaEngine.Material::GetColor", InternalCall(&Material_GetColor)},
    {"OvanaEngine.Material::INTERNAL_CALL_SetColor", InternalCall(&Material_INTERNAL_CALL_SetColor)},
    {"OvanaEngine.Material::INTERNAL_CALL_SetMatrix", InternalCall(&Material_INTERNAL_CALL_SetMatrix)},
    {"OvanaEngine.Material::GetTexture", InternalCall(&Material_GetTexture)},
    {"OvanaEngine.Material::SetTexture", InternalCall(&Material_SetTexture)},
    {"OvanaEngine.Material::Internal_GetTextureOffset", InternalCall(&Material_Internal_GetTextureOffset)},
    {"OvanaEngine.Material::INTERNAL_CALL_SetTextureOffset", InternalCall(&Material_INTERNAL_CALL_SetTextureOffset)},
};
} // namespace

const InternalCallFamily kMaterialInternalCalls = MakeInternalCallFamily("OvanaEngine.Material", kMaterialCalls);

// The texture families (OvanaEngine.Texture, Texture2D, RenderTexture): sizes,
// textures made from script and their pixels. The pixel calls refuse a
// texture that keeps no readable copy by raising "OvanaException"; nothing
// else happens then.
//
// Sections: sizes; creation; pixels; the tables.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
// ---- Sizes ------------------------------------------------------------------------------------------
int Texture_Internal_GetWidth(MonoObject* texture)
{
    // Resolving to the base Texture lets one function serve the derived texture classes; a refused
    // receiver has already raised, and 0 only fills the return value.
    Texture* native = GetNativeFromManaged<Texture>(texture);
    return native != nullptr ? native->GetDataWidth() : 0;
}

int Texture_Internal_GetHeight(MonoObject* texture)
{
    Texture* native = GetNativeFromManaged<Texture>(texture);
    return native != nullptr ? native->GetDataHeight() : 0;
}

// Resolves to RenderTexture rather than Texture, so a wrapper of another texture class is refused
// here even though Texture_Internal_GetWidth would accept it.
int RenderTexture_Internal_GetWidth(MonoObject* texture)
{
    RenderTexture* native = GetNativeFromManaged<RenderTexture>(texture);
    return native != nullptr ? native->GetWidth() : 0;
}

int RenderTexture_Internal_GetHeight(MonoObject* texture)
{
    RenderTexture* native = GetNativeFromManaged<RenderTexture>(texture);
    return native != nullptr ? native->GetHeight() : 0;
}

// ---- Creation -----------------------------------------------------------------------------------------
// Colour space 1 (sRGB) unless the linear flag is set, as render textures
// store it. A texture the parameters refuse is destroyed before the raise.
void Texture2D_Internal_Create(MonoObject* self, int width, int height, int format, MonoBoolean mipmap,
                               MonoBoolean linear)
{
    Object* object = CreateObjectFromClassID(kTexture2DClassID, 0, kMemTexture, kCreateAndRegister);
    Texture2D* texture = DynamicCast<Texture2D>(object);
    if (texture == nullptr)
        return;
    // Reset has to come before InitTexture, so that it cannot undo the size, format and mipmap
    // choice made there.
    texture->Reset();
    if (!texture->InitTexture(width, height, format, mipmap != 0 ? Texture2D::kMipmapMask : 0u, 1))
    {
        // The managed object is not attached yet at this point, so destroying the texture leaves
        // self with no link to a dead object. The return keeps the steps below off the destroyed
        // texture.
        DestroyEngineObject(texture);
        RaiseOvanaException("Failed to create texture because of invalid parameters.");
        return;
    }
    texture->SetStoredColorSpace(linear != 0 ? 0 : 1);
    if (self != nullptr)
        AttachManagedWrapper(*texture, self);
    texture->FinishLoad(4);
}

// ---- Pixels ---------------------------------------------------------------------------------------------
// The receiver when it is readable; else the raise (a null or destroyed one
// raises the null-reference exception).
Texture2D* Readable(MonoObject* self)
{
    Texture2D* texture = GetNativeFromManaged<Texture2D>(self);
    // One return covers two cases: a readable texture, and null, for which the resolver has
    // already raised. Testing null here also avoids a second raise and keeps GetName below from
    // running on nothing.
    if (texture == nullptr || texture->GetIsReadable())
        return texture;
    RaiseOvanaException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                        "can make the texture readable in the Texture Import Settings.",
                        texture->GetName());
    return nullptr;
}

void Texture2D_Apply(MonoObject* self, MonoBoolean updateMipmaps, MonoBoolean makeNoLongerReadable)
{
    // The check comes before the upload, so a texture that has already given up its readable copy
    // cannot be applied again: the call raises and neither flag has an effect.
    if (Texture2D* texture = Readable(self))
        texture->Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
}

void Texture2D_INTERNAL_CALL_SetPixel(MonoObject* self, int x, int y, const ColorRGBAf* color)
{
    // The colour is read through its pointer only once the receiver has passed; x and y go on
    // unchanged, with no range check at this level.
    if (Texture2D* texture = Readable(self))
        texture->SetPixel(0, x, y, *color);
}

ColorRGBAf Texture2D_GetPixelBilinear(MonoObject* self, float u, float v)
{
    Texture2D* texture = Readable(self);
    // The call returns by value and must give something after a raise, so a refused receiver
    // yields a colour with all four channels 0.
    return texture != nullptr ? texture->GetPixelBilinear(0, u, v) : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
}

// ---- The tables ---------------------------------------------------------------------------------------------
const InternalCallEntry kTextureCalls[] = {
    {"OvanaEngine.Texture::Internal_GetWidth", InternalCall(&Texture_Internal_GetWidth)},
    {"OvanaEngine.Texture::Internal_GetHeight", InternalCall(&Texture_Internal_GetHeight)},
};

// Mono finds each function by the exact string, class and method name included, and does not
// compare signatures. Renaming a managed method or changing its parameters therefore means
// changing its row and its function together.
const InternalCallEntry kTexture2DCalls[] = {
    {"OvanaEngine.Texture2D::Internal_Create", InternalCall(&Texture2D_Internal_Create)},
    {"OvanaEngine.Texture2D::Apply", InternalCall(&Texture2D_Apply)},
    {"OvanaEngine.Texture2D::INTERNAL_CALL_SetPixel", InternalCall(&Texture2D_INTERNAL_CALL_SetPixel)},
    {"OvanaEngine.Texture2D::GetPixelBilinear", InternalCall(&Texture2D_GetPixelBilinear)},
};

const InternalCallEntry kRenderTextureCalls[] = {
    {"OvanaEngine.RenderTexture::Internal_GetWidth", InternalCall(&RenderTexture_Internal_GetWidth)},
    {"OvanaEngine.RenderTexture::Internal_GetHeight", InternalCall(&RenderTexture_Internal_GetHeight)},
};
}

// A const at namespace scope is private to its source file unless an extern declaration came
// first. The ones in RenderBindings.h give these three records external linkage, which lets the
// family lists elsewhere take their addresses; they must also stay outside the unnamed namespace.
const InternalCallFamily kTextureInternalCalls = MakeInternalCallFamily("OvanaEngine.Texture", kTextureCalls);
const InternalCallFamily kTexture2DInternalCalls = MakeInternalCallFamily("OvanaEngine.Texture2D", kTexture2DCalls);
const InternalCallFamily kRenderTextureInternalCalls =
    MakeInternalCallFamily("OvanaEngine.RenderTexture", kRenderTextureCalls);

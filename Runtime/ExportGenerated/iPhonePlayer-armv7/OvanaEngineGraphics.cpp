// The graphics family (OvanaEngine.Graphics): a texture drawn straight to
// the screen from the script's argument record, and the blits of the image
// filters.
//
// The record holds two managed references, which the runtime may place
// anywhere its layout rules allow on this word size: its fields are read
// by the offsets the runtime gives, looked up once per loaded class.
//
// Sections: the record; the call; blits; the table.

#include <cstring>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// ---- The record ----------------------------------------------------------------------------------
enum RecordField
{
    kScreenRect,
    kTexture,
    kSourceRect,
    kLeftBorder,
    kRightBorder,
    kTopBorder,
    kBottomBorder,
    kColor,
    kMaterial,
    kRecordFieldCount
};

const char* const kRecordFieldNames[kRecordFieldCount] = {
    "screenRect", "texture", "sourceRect", "leftBorder", "rightBorder", "topBorder", "bottomBorder", "color", "mat"};

struct RecordLayout
{
    MonoClass* klass = nullptr;
    bool valid = false;
    int offsets[kRecordFieldCount] = {};
};

// The offsets inside the value (not counting an object header); invalid
// when the image lacks the record or one of its fields.
const RecordLayout& GetRecordLayout()
{
    static RecordLayout layout;
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("Internal_DrawTextureArguments", true) : nullptr;
    if (klass == layout.klass)
        return layout;
    layout = RecordLayout();
    layout.klass = klass;
    if (klass == nullptr)
        return layout;
    layout.valid = true;
    for (int i = 0; i < kRecordFieldCount; ++i)
    {
        MonoClassField* field = mono_class_get_field_from_name(klass, kRecordFieldNames[i]);
        if (field == nullptr)
        {
            layout.valid = false;
            break;
        }
        layout.offsets[i] = int(mono_field_get_offset(field)) - int(sizeof(MonoObject));
    }
    return layout;
}

template <class T>
T ReadField(const unsigned char* record, const RecordLayout& layout, RecordField field)
{
    T value;
    std::memcpy(&value, record + layout.offsets[field], sizeof(T));
    return value;
}

// ---- The call ------------------------------------------------------------------------------------
// A null or destroyed texture reaches the drawing, which logs it; a null,
// destroyed or non-material material draws with the default one.
void Graphics_DrawTexture(const unsigned char* record)
{
    const RecordLayout& layout = GetRecordLayout();
    if (record == nullptr || !layout.valid)
    {
        ErrorString("Graphics.DrawTexture: the script image has no usable argument record");
        return;
    }
    GUITextureBorders borders;
    borders.left = ReadField<int>(record, layout, kLeftBorder);
    borders.right = ReadField<int>(record, layout, kRightBorder);
    borders.top = ReadField<int>(record, layout, kTopBorder);
    borders.bottom = ReadField<int>(record, layout, kBottomBorder);
    Texture* texture = TryGetNativeFromManaged<Texture>(ReadField<MonoObject*>(record, layout, kTexture));
    Material* material = TryGetNativeFromManaged<Material>(ReadField<MonoObject*>(record, layout, kMaterial));
    DrawGUITexture(ReadField<Rectf>(record, layout, kScreenRect), texture, ReadField<Rectf>(record, layout, kSourceRect),
                   borders, ReadField<ColorRGBA8>(record, layout, kColor), material);
}

// ---- Blits -----------------------------------------------------------------------------------------
// A null or destroyed texture is the screen as destination and nothing to
// sample as source.
void Graphics_Internal_BlitCopy(MonoObject* source, MonoObject* destination)
{
    ImageFilters::Blit(TryGetNativeFromManaged<RenderTexture>(source),
                       TryGetNativeFromManaged<RenderTexture>(destination));
}

void Graphics_Internal_BlitMaterial(MonoObject* source, MonoObject* destination, MonoObject* managedMaterial, int pass)
{
    Material* material = TryGetNativeFromManaged<Material>(managedMaterial);
    if (material == nullptr)
    {
        ErrorString("Graphics.Blit: the material is null or destroyed; nothing is drawn");
        return;
    }
    ImageFilters::BlitWithMaterial(TryGetNativeFromManaged<RenderTexture>(source),
                                   TryGetNativeFromManaged<RenderTexture>(destination), *material, pass, true);
}

// ---- The table -------------------------------------------------------------------------------------
const InternalCallEntry kGraphicsCalls[] = {
    {"OvanaEngine.Graphics::DrawTexture", InternalCall(&Graphics_DrawTexture)},
    {"OvanaEngine.Graphics::Internal_BlitCopy", InternalCall(&Graphics_Internal_BlitCopy)},
    {"OvanaEngine.Graphics::Internal_BlitMaterial", InternalCall(&Graphics_Internal_BlitMaterial)},
};
} // namespace

const InternalCallFamily kGraphicsInternalCalls = MakeInternalCallFamily("OvanaEngine.Graphics", kGraphicsCalls);

/*
 * Fills one static native content from a managed one, field by field, with a null content or null
 * string giving empty text. A second call overwrites what the first returned, so two contents
 * cannot be held at the same time.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingGUIContent.h"

#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
void BorrowText(UTF16String& destination, MonoString* text)
{
    if (text == nullptr)
        destination.AssignNoCopy(nullptr, 0);
    else
        destination.AssignNoCopy(reinterpret_cast<const uint16_t*>(mono_string_chars(text)), mono_string_length(text));
}
}

GUIContent& MonoGUIContentToTempNative(MonoObject* content)
{
    static GUIContent temporary;
    // The struct is laid over the managed object, so its fields must match the class's layout.
    const ScriptingGUIContent* fields = reinterpret_cast<const ScriptingGUIContent*>(content);
    BorrowText(temporary.text, fields != nullptr ? fields->text : nullptr);
    BorrowText(temporary.tooltip, fields != nullptr ? fields->tooltip : nullptr);
    Texture* image = fields != nullptr ? TryGetNativeFromManaged<Texture>(fields->image) : nullptr;
    temporary.image = PPtr<Texture>(image);
    return temporary;
}

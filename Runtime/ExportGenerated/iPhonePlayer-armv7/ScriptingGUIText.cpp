/*
 * Converts the GUI's UTF-16 text both ways: towards scripts the characters are copied, from
 * scripts they are only pointed at.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingGUIText.h"

#include <vector>

#include "Runtime/IMGUI/TextUtil.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"

MonoString* UTF16StringToScriptingString(const UTF16String& text)
{
    if (text.length <= 0 || text.text == nullptr)
        return nullptr;
    // The conversion call takes a pointer without a length, so the copy gets a closing 0: three
    // code units make a buffer of four.
    std::vector<uint16_t> terminated(text.text, text.text + text.length);
    terminated.push_back(0);
    return CreateScriptingStringFromUTF16(terminated.data());
}

void AssignScriptingStringNoCopy(UTF16String& text, MonoString* string)
{
    if (string == nullptr)
    {
        text.AssignNoCopy(nullptr, 0);
        return;
    }
    text.AssignNoCopy(reinterpret_cast<const uint16_t*>(mono_string_chars(string)), mono_string_length(string));
}

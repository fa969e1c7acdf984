/*
 * Turns native text into managed strings and back, and answers small questions about managed
 * arrays, classes, fields and boxed values. UTF-8 input is checked before the runtime sees it, and
 * bad text or a null result becomes the runtime's empty string. The other way, short ASCII strings
 * are copied through a stack buffer, and the rest go through the runtime's converter, whose buffer
 * is freed here.
 */
#include "Runtime/Scripting/ScriptingConversions.h"

#include <cstring>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
MonoString* OrEmpty(MonoString* string)
{
    return string != nullptr ? string : mono_string_empty(mono_domain_get());
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// This runtime replaces bad sequences instead of refusing the text.
bool IsValidUTF8(const unsigned char* text, size_t length)
{
    size_t i = 0;
    while (i < length)
    {
        const unsigned char lead = text[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        int extra;
        uint32_t minimum;
        uint32_t codePoint;
        // The lead byte's high bits give the number of bytes to follow and the smallest code point
        // that length may carry. E2 82 AC starts as 2, then becomes 0x82 and 0x20AC, which passes
        // the 0x800 minimum. A stray continuation byte, or a lead of F8 and above, matches no case
        // and fails.
        if ((lead & 0xE0) == 0xC0)
            extra = 1, minimum = 0x80, codePoint = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, minimum = 0x800, codePoint = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, minimum = 0x10000, codePoint = lead & 0x07;
        else
            return false;
        // The last byte read below is text[i + extra], so a sequence cut off by the end of the
        // text fails before any read past it.
        if (i + extra >= length)
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            if ((text[i + k] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (text[i + k] & 0x3F);
        }
        // C0 80 decodes to 0, below its minimum of 0x80, and ED A0 80 decodes to 0xD800, a
        // surrogate; both are refused here.
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}
}

MonoString* CreateScriptingString(const char* utf8)
{
    if (utf8 == nullptr || !IsValidUTF8(reinterpret_cast<const unsigned char*>(utf8), std::strlen(utf8)))
        return mono_string_empty(mono_domain_get());
    return OrEmpty(mono_string_new_wrapper(utf8));
}

MonoString* CreateScriptingString(const std::string& utf8)
{
    return CreateScriptingStringWithLength(utf8.data(), static_cast<int>(utf8.size()));
}

MonoString* CreateScriptingStringWithLength(const char* utf8, int byteCount)
{
    // The sign test comes before the cast to size_t, which would turn a negative count into a huge
    // length.
    if (utf8 == nullptr || byteCount <= 0 ||
        !IsValidUTF8(reinterpret_cast<const unsigned char*>(utf8), static_cast<size_t>(byteCount)))
        return mono_string_empty(mono_domain_get());
    return OrEmpty(mono_string_new_len(mono_domain_get(), utf8, static_cast<unsigned>(byteCount)));
}

MonoString* CreateScriptingStringFromUTF16(const uint16_t* utf16)
{
    return OrEmpty(mono_string_from_utf16(const_cast<mono_unichar2*>(reinterpret_cast<const mono_unichar2*>(utf16))));
}

bool IsASCII(const uint16_t* units, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (units[i] > 127)
            return false;
    }
    return true;
}

bool ConvertASCII(char* destination, const uint16_t* units, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (units[i] >= 0x80)
            return false;
        destination[i] = static_cast<char>(units[i]);
    }
    return true;
}

bool ShortASCIIStringToUTF8(MonoString* string, std::string& out)
{
    const int length = mono_string_length(string);
    // The limit is also the buffer's size: 256 units just fit, and 257 are left to the runtime's
    // converter. No terminator is needed, as assign takes the length.
    if (length > kShortASCIIStringLimit)
        return false;
    char buffer[kShortASCIIStringLimit];
    if (!ConvertASCII(buffer, reinterpret_cast<const uint16_t*>(mono_string_chars(string)), length))
        return false;
    out.assign(buffer, static_cast<size_t>(length));
    return true;
}

std::string ScriptingStringToUTF8(MonoString* string)
{
    std::string result;
    if (string == nullptr || ShortASCIIStringToUTF8(string, result))
        return result;
    char* converted = mono_string_to_utf8(string);
    if (converted != nullptr)
    {
        result = converted;
        mono_free(converted);
    }
    return result;
}

int GetScriptingArrayLength(MonoArray* array)
{
    return static_cast<int>(mono_array_length(array));
}

int GetScriptingArraySize(MonoArray* array)
{
    return array != nullptr ? GetScriptingArrayLength(array) : 0;
}

bool IsBuiltinEngineClass(MonoClass* klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (klass == nullptr || manager == nullptr || manager->GetEngineImage() == nullptr)
        return false;
    if (mono_class_get_image(klass) != manager->GetEngineImage())
        return false;
    MonoClass* behaviour = mono_class_from_name(manager->GetEngineImage(), "OvanaEngine", "MonoBehaviour");
    // Without such a class in the engine image nothing can derive from it, so the answer is true.
    // The runtime counts a class as its own subclass, so MonoBehaviour itself gives false.
    return behaviour == nullptr || !mono_class_is_subclass_of(klass, behaviour, 0);
}

MonoClassField* GetListItemsField(int typeCode, MonoType* type)
{
    if (typeCode != MONO_TYPE_GENERICINST || type == nullptr)
        return nullptr;
    MonoClass* klass = mono_class_from_mono_type(type);
    // The name alone is not enough: another assembly may declare its own List`1 with different
    // fields, so the image must match too.
    if (klass == nullptr || std::strcmp(mono_class_get_name(klass), "List`1") != 0 ||
        mono_class_get_image(klass) != mono_get_corlib())
        return nullptr;
    // By name: the field's position and offset belong to the class library.
    return mono_class_get_field_from_name(klass, "_items");
}

bool UnboxBoolean(MonoObject* object)
{
    // The type is tested first because unboxing only gives the address of the value, whatever its
    // type, and the read below takes it as a boolean.
    if (object == nullptr || mono_type_get_type(mono_class_get_type(mono_object_get_class(object))) != MONO_TYPE_BOOLEAN)
        return false;
    return *static_cast<MonoBoolean*>(mono_object_unbox(object)) != 0;
}

void InvokeDefaultConstructorLogged(MonoObject* object)
{
    MonoException* exception = nullptr;
    ScriptingInvokeDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(reinterpret_cast<MonoObject*>(exception), 0, "");
}

MonoClass* TypeToClass(MonoType* type)
{
    return mono_type_get_class(type);
}

/*
 * Converts text, arrays, boxed values and classes between native and Mono form and compares the
 * results. The string tests go out through CreateScriptingString and back through
 * ScriptingStringToUTF8, so a fault in either direction shows as changed text. Text that is not
 * valid UTF-8 becomes an empty managed string rather than null. The value tests also hand in null
 * or a wrongly typed box and expect a plain zero or false.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();
}

TEST(ScriptingStrings, ShortASCIITakesTheFastPathUpTo256Units)
{
    struct Case
    {
        std::string text;
        bool fast;
    };
    // The limit includes 256: 256 letters take the fast path, 257 do not. One accented letter is
    // enough to refuse even a short string.
    const Case cases[] = {
        {"", true},
        {std::string(256, 'a'), true},
        {std::string(257, 'a'), false},
        {"caf\xc3\xa9", false},
        {"\x7f" + std::string(10, 'z'), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.size());
        GetTestMonoManager();
        MonoString* string = CreateScriptingString(c.text);
        std::string fast;
        EXPECT_EQ(ShortASCIIStringToUTF8(string, fast), c.fast);
        EXPECT_EQ(ScriptingStringToUTF8(string), c.text);
    }
    EXPECT_EQ(ScriptingStringToUTF8(nullptr), "");
}

TEST(ScriptingStrings, CreationNeverGivesNull)
{
    const char invalid[] = "\xc3\x28 not UTF-8";
    MonoString* fromText = CreateScriptingString(invalid);
    ASSERT_NE(fromText, nullptr);
    EXPECT_EQ(mono_string_length(fromText), 0);
    MonoString* withLength = CreateScriptingStringWithLength(invalid, 3);
    ASSERT_NE(withLength, nullptr);
    EXPECT_EQ(mono_string_length(withLength), 0);
    // In order: an overlong slash, a surrogate, a code point above U+10FFFF, a sequence cut short
    // and a lone continuation byte. UTF-8 forbids all five.
    for (const char* bad : {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80"})
        EXPECT_EQ(ScriptingStringToUTF8(CreateScriptingString(bad)), "") << bad;
    EXPECT_EQ(ScriptingStringToUTF8(CreateScriptingString("\xf0\x9f\x98\x80")), "\xf0\x9f\x98\x80");
    EXPECT_EQ(ScriptingStringToUTF8(CreateScriptingString(nullptr)), "");
    const uint16_t utf16[] = {'h', 0xe9, 0};
    EXPECT_EQ(ScriptingStringToUTF8(CreateScriptingStringFromUTF16(utf16)), "h\xc3\xa9");
    EXPECT_EQ(ScriptingStringToUTF8(CreateScriptingStringWithLength("abcdef", 3)), "abc");
}

TEST(ScriptingStrings, ASCIIChecks)
{
    const uint16_t units[] = {'o', 'k', 0x80, 'x'};
    char out[4] = {};
    // Only the counted units are looked at, so the 0x80 at index 2 matters from a count of 3 on.
    EXPECT_TRUE(IsASCII(units, 0));
    EXPECT_TRUE(IsASCII(units, 2));
    EXPECT_FALSE(IsASCII(units, 3));
    EXPECT_FALSE(ConvertASCII(out, units, 4));
    EXPECT_EQ(std::string(out, 2), "ok") << "the units before the first non-ASCII one are copied";
}

TEST(ScriptingValues, ArraysBooleansAndClasses)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), 5);
    EXPECT_EQ(GetScriptingArrayLength(array), 5);
    EXPECT_EQ(GetScriptingArraySize(array), 5);
    EXPECT_EQ(GetScriptingArraySize(nullptr), 0);

    MonoBoolean yes = 1;
    EXPECT_TRUE(UnboxBoolean(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes)));
    // The box must hold a Boolean: an Int32 of 1 is not read as true.
    int32_t one = 1;
    EXPECT_FALSE(UnboxBoolean(mono_value_box(mono_domain_get(), mono_get_int32_class(), &one)));
    EXPECT_FALSE(UnboxBoolean(nullptr));

    EXPECT_TRUE(IsBuiltinEngineClass(GetTestMonoManager().GetEngineClass("OvanaException")));
    EXPECT_FALSE(IsBuiltinEngineClass(GetTestClass("Calls")));
    EXPECT_EQ(TypeToClass(mono_class_get_type(GetTestClass("Calls"))), GetTestClass("Calls"));
    EXPECT_EQ(GetListItemsField(MONO_TYPE_CLASS, mono_class_get_type(GetTestClass("Calls"))), nullptr);
}

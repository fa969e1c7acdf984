// GUI styles and rect offsets as script fields: their bytes in the stream,
// reading them back, a style cut short by the end of the data, and their
// type-tree nodes, on a class of the test assembly (GUIValueFields.cs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ScriptComponentFixture.h"
#include "StoredFieldBytes.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptGUIValueTransfers.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Reads without checking the outcome: some of these streams are cut short on purpose.
void ReadUnchecked(MonoBehaviour& behaviour, const Bytes& bytes)
{
    ByteVector data;
    data.assign(bytes.data(), bytes.data() + bytes.size());
    ReadObjectFromVector(behaviour, data, 0);
}

// The native value behind a wrapper field of the behaviour's instance, made by a first write when null.
template <class T>
T* Native(MonoBehaviour& behaviour, const char* name)
{
    MonoObject* instance = behaviour.GetInstance();
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), name);
    MonoObject* wrapper = nullptr;
    mono_field_get_value(instance, field, &wrapper);
    return static_cast<T*>(GetNativePointerField(wrapper));
}

int ChildIndex(const TypeTree& node, const char* name)
{
    int index = 0;
    for (const TypeTree& child : node.m_Children)
    {
        if (child.m_Name == name)
            return index;
        ++index;
    }
    return -1;
}

class ScriptGUIValueTest : public ScriptComponentTest
{
protected:
    // A behaviour whose fields hold a style named "abc" and an offset, and the
    // size of the stream before the script's fields.
    MonoBehaviour& Styled()
    {
        MonoBehaviour& behaviour = AddBehaviour("StyledFields", false);
        Write(behaviour);  // fills the null fields
        GUIStyle* style = Native<GUIStyle>(behaviour, "style");
        RectOffset* offset = Native<RectOffset>(behaviour, "offset");
        EXPECT_TRUE(style != nullptr && offset != nullptr);
        style->name = "abc";
        style->fontSize = 1111;
        style->fontStyle = 2222;
        style->alignment = 3333;
        style->padding.left = 7;
        style->wordWrap = true;
        offset->left = 4444;
        offset->bottom = 5555;
        return behaviour;
    }
    size_t OwnFieldBytes() { return Write(AddBehaviour("NoFields", false)).size(); }
};
}

TEST_F(ScriptGUIValueTest, AStyleWritesItsNameThenItsFieldsInFileOrderAndAnOffsetFourWords)
{
    MonoBehaviour& behaviour = Styled();
    const Bytes all = Write(behaviour);
    const size_t start = OwnFieldBytes();
    ASSERT_GT(all.size(), start + 16);
    // 3, "abc", one pad byte; the second align adds nothing.
    EXPECT_EQ(Word(all, start), 3);
    EXPECT_EQ(std::string(all.begin() + start + 4, all.begin() + start + 7), "abc");
    EXPECT_EQ(all[start + 7], 0);
    auto find = [&](int32_t value) {
        for (size_t at = start; at + 4 <= all.size(); at += 4)
            if (Word(all, at) == value)
                return at;
        return size_t(0);
    };
    const size_t fontSize = find(1111), fontStyle = find(2222), alignment = find(3333);
    ASSERT_NE(fontSize, 0u);
    EXPECT_EQ(fontStyle, fontSize + 4);
    EXPECT_EQ(alignment, fontStyle + 4);
    // The offset field follows the style: left, right, top, bottom.
    EXPECT_EQ(Word(all, all.size() - 16), 4444);
    EXPECT_EQ(Word(all, all.size() - 4), 5555);
}

TEST_F(ScriptGUIValueTest, StylesAndOffsetsReadBackIntoTheNativeValues)
{
    MonoBehaviour& source = Styled();
    const Bytes bytes = Write(source);
    MonoBehaviour& target = AddBehaviour("StyledFields", false);
    ReadUnchecked(target, bytes);
    const GUIStyle* style = Native<GUIStyle>(target, "style");
    const RectOffset* offset = Native<RectOffset>(target, "offset");
    ASSERT_TRUE(style != nullptr && offset != nullptr);
    EXPECT_EQ(style->name, "abc");
    EXPECT_EQ(style->alignment, 3333);
    EXPECT_EQ(style->padding.left, 7);
    EXPECT_TRUE(style->wordWrap);
    EXPECT_EQ(offset->bottom, 5555);
}

// Bytes that end inside the style: the reader reports the corrupted data and
// the style keeps the defaults, not a half-read value.
TEST_F(ScriptGUIValueTest, AStyleCutShortReadsAsDefaultsWithTheCorruptedFileMessage)
{
    MonoBehaviour& source = Styled();
    Bytes bytes = Write(source);
    bytes.resize(OwnFieldBytes() + 100);
    MonoBehaviour& target = AddBehaviour("StyledFields", false);
    LogCapture log;
    ReadUnchecked(target, bytes);
    EXPECT_TRUE(log.Contains("is corrupted"));
    const GUIStyle* style = Native<GUIStyle>(target, "style");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->name, "");
    EXPECT_EQ(style->fontSize, 0);
    EXPECT_TRUE(style->richText);
    EXPECT_TRUE(style->stretchWidth);
}

TEST_F(ScriptGUIValueTest, TheTypeTreeTypesTheStyleAndItsBoolsAndKeepsTheFileOrder)
{
    MonoBehaviour& behaviour = Styled();
    TypeTree tree;
    BuildTypeTreeForObject(behaviour, tree);
    const TypeTree* style = Child(tree, "style");
    const TypeTree* offset = Child(tree, "offset");
    ASSERT_TRUE(style != nullptr && offset != nullptr);
    EXPECT_EQ(style->m_Type, "GUIStyle");
    EXPECT_EQ(offset->m_Type, "RectOffset");
    EXPECT_EQ(style->m_MetaFlag & 0x800u, 0x800u);
    ASSERT_NE(Child(*offset, "m_Left"), nullptr);
    EXPECT_EQ(Child(*offset, "m_Left")->m_Type, "int");
    for (const char* flag : {"m_WordWrap", "m_RichText", "m_StretchWidth", "m_StretchHeight"})
    {
        ASSERT_NE(Child(*style, flag), nullptr) << flag;
        EXPECT_EQ(Child(*style, flag)->m_Type, "bool") << flag;
    }
    EXPECT_LT(ChildIndex(*style, "m_FontSize"), ChildIndex(*style, "m_FontStyle"));
    EXPECT_LT(ChildIndex(*style, "m_FontStyle"), ChildIndex(*style, "m_Alignment"));
    ASSERT_NE(Child(*style, "m_Normal"), nullptr);
    EXPECT_EQ(Child(*style, "m_Normal")->m_Type, "GUIStyleState");
}

namespace
{
std::string CallText(MonoBehaviour& behaviour, const char* method)
{
    MonoObject* instance = behaviour.GetInstance();
    MonoMethod* found = mono_class_get_method_from_name(mono_object_get_class(instance), method, 0);
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(found, instance, nullptr, &thrown);
    EXPECT_EQ(thrown, nullptr);
    return result != nullptr ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(result)) : "";
}
}

// Writing fills a null element with a new style; reading gives each element
// a new wrapper holding the style read.
TEST_F(ScriptGUIValueTest, ArraysOfStylesAndOffsetsWriteEachValueAndReadBackNewWrappers)
{
    MonoBehaviour& source = AddBehaviour("StyleArrays", false);
    CallText(source, "Fill");
    const Bytes bytes = Write(source);
    EXPECT_EQ(CallText(source, "Describe"), "3,first:7,second:0,:0|1,9");
    const size_t start = OwnFieldBytes();
    EXPECT_EQ(Word(bytes, start), 3);
    EXPECT_EQ(Word(bytes, start + 4), 5);
    EXPECT_EQ(std::string(bytes.begin() + start + 8, bytes.begin() + start + 13), "first");

    MonoBehaviour& target = AddBehaviour("StyleArrays", false);
    ReadUnchecked(target, bytes);
    EXPECT_EQ(CallText(target, "Describe"), "3,first:7,second:0,:0|1,9");

    TypeTree tree;
    BuildTypeTreeForObject(target, tree);
    const TypeTree* styles = Child(tree, "styles");
    ASSERT_NE(styles, nullptr);
    const TypeTree* array = Child(*styles, "Array");
    ASSERT_NE(array, nullptr);
    ASSERT_NE(Child(*array, "data"), nullptr);
    EXPECT_EQ(Child(*array, "data")->m_Type, "GUIStyle");
}

// A damaged count makes no more wrappers than the bytes left could hold.
TEST_F(ScriptGUIValueTest, AHugeStyleCountReadsAsAnEmptyArray)
{
    MonoBehaviour& source = AddBehaviour("StyleArrays", false);
    CallText(source, "Fill");
    Bytes bytes = Write(source);
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(bytes.data() + OwnFieldBytes(), &huge, 4);
    MonoBehaviour& target = AddBehaviour("StyleArrays", false);
    LogCapture log;
    ReadUnchecked(target, bytes);
    EXPECT_EQ(CallText(target, "Describe").substr(0, 1), "0");
}

// The GUI's bindings module installs its two rows; rows added twice are kept
// once; past the table's room the add fails with an error and the rows
// already in place still answer.
TEST(ScriptWrappedNativeTransferTable, ARowAddedTwiceIsKeptOnceAndAFullTableSaysSo)
{
    EXPECT_EQ(FindScriptWrappedNativeTransfer(kScriptRectOffsetTransfer.commonPosition), &kScriptRectOffsetTransfer);
    ScriptWrappedNativeTransfer rows[8] = {};
    for (int i = 0; i < 8; ++i)
        rows[i].commonPosition = 1000 + i;
    ASSERT_TRUE(AddScriptWrappedNativeTransfer(&rows[0]));
    ASSERT_TRUE(AddScriptWrappedNativeTransfer(&rows[0]));
    EXPECT_FALSE(AddScriptWrappedNativeTransfer(nullptr));
    int added = 1;
    LogCapture log;
    while (added < 8 && AddScriptWrappedNativeTransfer(&rows[added]))
        ++added;
    EXPECT_LT(added, 8);
    EXPECT_TRUE(log.Contains("no room for another wrapped native value row"));
    for (int i = 0; i < added; ++i)
        EXPECT_EQ(FindScriptWrappedNativeTransfer(1000 + i), &rows[i]);
    for (ScriptWrappedNativeTransfer& row : rows)
        RemoveScriptWrappedNativeTransfer(&row);
    EXPECT_EQ(FindScriptWrappedNativeTransfer(1000), nullptr);
    EXPECT_NE(FindScriptWrappedNativeTransfer(kScriptGUIStyleTransfer.commonPosition), nullptr);
}

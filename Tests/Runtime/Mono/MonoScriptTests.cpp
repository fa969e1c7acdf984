/*
 * Checks how a MonoScript takes on a managed class: which methods of the class reach its method
 * cache, which classes it refuses, how it is found again, and which bytes it is stored as. The
 * cache and refusal tests build their scripts through BuiltScript, which holds a log capture while
 * SetClass runs, so refusals can be compared with the exact error text. The lookup tests go
 * through the shared test MonoManager and the scripting host, and destroy the scripts they create
 * there, because those lookups would otherwise still find them.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// The method cache is one array with the fixed script methods first and the messages behind them.
// A message with ID 3 therefore sits at kScriptMethodCount + 3.
int MessageEntry(const MessageIdentifier& message)
{
    return kScriptMethodCount + message.messageID;
}

// The order of the members matters: object and log exist before the constructor body runs, so
// whatever SetClass logs is captured. On destruction the capture goes before the script object.
struct BuiltScript
{
    ScopedObject object{kMonoScriptClassID};
    LogCapture log;
    MonoScript& script() { return *static_cast<MonoScript*>(object.get()); }
    // There is no bounds check here, so ask only after SetClass has succeeded; a refused class
    // leaves the cache empty.
    bool Has(int entry) { return script().GetMethodCache()[static_cast<size_t>(entry)] != nullptr; }

    explicit BuiltScript(const char* className)
    {
        // The result is dropped on purpose. The manager is asked for before SetClass runs even
        // when className is null and no class is looked up.
        GetTestMonoManager();
        MonoClass* klass = className != nullptr ? GetTestClass(className) : nullptr;
        set = script().SetClass(klass);
    }
    bool set;
};
}

TEST(MonoScript, MethodCacheFollowsTheSignatureRules)
{
    // MessageEntry relies on the message IDs, so the message table has to be filled before the
    // rows below mean anything.
    ASSERT_GT(GetMessageHandler().GetMessageCount(), 0);
    struct Case
    {
        const char* className;
        int entry;
        bool cached;
        const char* error; // null: nothing logged
    };
    // Some classes appear in several rows to look at different entries. CoroutineStart fills only
    // kCoroutineStart, while PlainStart fills both Start entries. In DerivedStartWithParameter the
    // refused Start doesn't keep Update out of the cache, yet the error is expected in both rows
    // because it belongs to the class and not to the entry looked at.
    const Case cases[] = {
        {"CoroutineStart", kCoroutineStart, true, nullptr},
        {"CoroutineStart", kStart, false, nullptr},
        {"PlainStart", kStart, true, nullptr},
        {"PlainStart", kCoroutineStart, true, nullptr},
        {"PlainStart", kUpdate, true, nullptr},
        {"CoroutineUpdate", kUpdate, false, "Script error: Update() can not be a coroutine."},
        {"UpdateWithParameter", kUpdate, false, "Script error: Update() can not take parameters."},
        {"CollisionAsCollider", MessageEntry(kOnCollisionEnter), false,
         "Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be ignored."},
        {"CollisionAsObject", MessageEntry(kOnCollisionEnter), true, nullptr},
        {"TriggerAsComponent", MessageEntry(kOnTriggerEnter), true, nullptr},
        {"TriggerAsCollider", MessageEntry(kOnTriggerEnter), true, nullptr},
        {"DerivedStartWithParameter", kStart, false, "Script error: Start() can not take parameters."},
        {"DerivedStartWithParameter", kUpdate, true, "Script error: Start() can not take parameters."},
        {"TransformWatcher", MessageEntry(kOnTransformChanged), false, nullptr},
        {"TwoParameterMessage", MessageEntry(kOnBecameVisible), false,
         "Script error: OnBecameVisible\nThe message must have 0 or 1 parameters.\nThe message will be ignored."},
        {"AudioFilter", kOnAudioFilterRead, true, nullptr},
        {"AudioFilterWrongTypes", kOnAudioFilterRead, false,
         "Script error: OnAudioFilterRead.\nThe function parameters have to be of type: Single[] and Int32.\nThe function "
         "will be ignored."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + " entry " + std::to_string(c.entry));
        BuiltScript built(c.className);
        // A refused method doesn't refuse the class: SetClass succeeds in the error rows too.
        ASSERT_TRUE(built.set);
        EXPECT_EQ(built.script().GetScriptType(), kScriptTypeMonoBehaviourDerived);
        EXPECT_EQ(built.Has(c.entry), c.cached);
        if (c.error == nullptr)
        {
            EXPECT_TRUE(built.log.Messages().empty()) << built.log.Console();
            continue;
        }
        // A name of two table entries (Start) is refused once for each.
        ASSERT_FALSE(built.log.Messages().empty());
        // The number of messages is left open, but each must be the expected one. The assertion
        // before the loop is needed because an empty log would pass it unnoticed.
        for (const CapturedLog& entry : built.log.Messages())
        {
            EXPECT_EQ(entry.message, c.error);
            EXPECT_EQ(entry.logType, kLogTypeError);
        }
    }
}

TEST(MonoScript, UnusableClassesLeaveNoCaches)
{
    struct Case
    {
        const char* className;
        int kind;
    };
    // The null name reaches SetClass as a null class. Each reason for refusal has its own script
    // type, and that type stays readable after SetClass has returned false.
    const Case cases[] = {
        {nullptr, kScriptTypeClassNotFound},
        {"AbstractScript", kScriptTypeClassIsAbstract},
        {"NeitherBase", kScriptTypeEditorScriptableObjectDerived},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        BuiltScript built(c.className);
        EXPECT_FALSE(built.set);
        EXPECT_EQ(built.script().GetScriptType(), c.kind);
        EXPECT_TRUE(built.script().GetMethodCache().empty());
        EXPECT_TRUE(built.script().GetDirectCode().empty());
    }
    // The counterpart to the refusals: a class need not be a MonoBehaviour to be accepted, as this
    // one is taken with the ScriptableObject type.
    BuiltScript settings("Settings");
    EXPECT_TRUE(settings.set);
    EXPECT_EQ(settings.script().GetScriptType(), kScriptTypeScriptableObjectDerived);
}

TEST(MonoScript, ResolvesItsClassAndIsFoundByClassAndName)
{
    MonoManager& manager = GetTestMonoManager();
    MonoScript* script = CreateMonoScriptForClass(GetTestClass("PlainStart"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptType(), kScriptTypeMonoBehaviourDerived);
    EXPECT_EQ(script->GetScriptFullClassName(), "OvanaTests.PlainStart");
    // The class and its short name, without the namespace, must both lead to the same script
    // object.
    EXPECT_EQ(manager.GetScriptForClass(GetTestClass("PlainStart")), script);
    EXPECT_EQ(manager.GetScriptForClassName("PlainStart"), script);

    // A script of a listed assembly resolves through Rebuild.
    ScopedObject other(kMonoScriptClassID);
    MonoScript& named = *static_cast<MonoScript*>(other.get());
    // Init is given only names and SetClass is never called, so the class compared below has to
    // come from FinishLoad.
    named.Init("CoroutineStart", "OvanaTests", kTestAssembly);
    named.FinishLoad(0);
    EXPECT_EQ(named.GetClass(), GetTestClass("CoroutineStart"));

    // A destroyed script leaves the set on the next walk.
    const int id = script->GetInstanceID();
    DestroyEngineObject(script);
    // This lookup is also the walk that drops the destroyed script, so it has to come before the
    // check of the set. The script pointer is dangling by now, which is why the ID was taken
    // before the destruction.
    EXPECT_EQ(manager.GetScriptForClassName("PlainStart"), nullptr);
    EXPECT_EQ(manager.GetScripts().count(PPtr<MonoScript>(id)), 0u);
}

TEST(MonoScript, TransferRoundTripsByteForByte)
{
    ScopedObject object(kMonoScriptClassID);
    MonoScript& script = *static_cast<MonoScript*>(object.get());
    script.SetName("Mover");
    script.Init("Mover", "Game", "Assembly-CSharp.dll");
    const ByteVector bytes = WriteToBytes(script);
    // A string is a four-byte little-endian length, its characters, and zeros up to the next
    // multiple of four. "Mover" takes 4 + 5 + 3 = 12 bytes, "Game" needs no padding, and the 19
    // characters of the assembly name get one zero. The closing flag is a single unpadded byte,
    // which makes 65 bytes in all.
    const std::vector<uint8_t> expected = {
        5, 0, 0, 0, 'M', 'o', 'v', 'e', 'r', 0, 0, 0, // m_Name
        0, 0, 0, 0,                                   // m_ExecutionOrder
        0, 0, 0, 0,                                   // m_PropertiesHash
        5, 0, 0, 0, 'M', 'o', 'v', 'e', 'r', 0, 0, 0, // m_ClassName
        4, 0, 0, 0, 'G', 'a', 'm', 'e',               // m_Namespace
        19, 0, 0, 0, 'A', 's', 's', 'e', 'm', 'b', 'l', 'y', '-', 'C', 'S', 'h', 'a', 'r', 'p', '.', 'd', 'l', 'l', 0,
        0,                                            // m_IsEditorScript
    };
    EXPECT_EQ(AsStd(bytes), expected);

    ScopedObject copy(kMonoScriptClassID);
    ByteVector input = bytes;
    ReadFromBytes(*static_cast<MonoScript*>(copy.get()), input);
    // Writing the copy again compares every stored field at once, without naming them one by one.
    EXPECT_EQ(AsStd(WriteToBytes(*static_cast<MonoScript*>(copy.get()))), expected);
}

TEST(MonoScriptingHost, DescribesScriptsAndClassesAndFindsScripts)
{
    MonoManager& manager = GetTestMonoManager();
    ScriptingHost& host = GetMonoScriptingHost();
    MonoScript* script = CreateMonoScriptForClass(GetTestClass("AudioFilter"));
    ASSERT_NE(script, nullptr);
    ScriptDescription description;
    ASSERT_TRUE(host.DescribeScript(*script, description));
    EXPECT_EQ(description.classState, kScriptClassValid);
    EXPECT_EQ(description.className, "AudioFilter");
    EXPECT_EQ(description.fullClassName, "OvanaTests.AudioFilter");
    EXPECT_EQ(ToMonoClass(description.scriptClass), GetTestClass("AudioFilter"));
    // An object that is no script is answered with false.
    EXPECT_FALSE(host.DescribeScript(manager, description));

    ScriptingClassDescription described;
    host.DescribeClass(ToScriptingClass(GetTestClass("AudioFilter")), described);
    EXPECT_EQ(described.nameSpace, "OvanaTests");
    EXPECT_EQ(described.name, "AudioFilter");
    EXPECT_FALSE(described.isInterface);

    EXPECT_EQ(host.GetScriptForClass(ToScriptingClass(GetTestClass("AudioFilter"))), script);
    EXPECT_EQ(host.GetScriptForClassName("AudioFilter"), script);
    EXPECT_TRUE(host.IsSubclassOf(ToScriptingClass(GetTestClass("AudioFilter")),
                                  ToScriptingClass(manager.GetEngineClass("Behaviour"))));
    EXPECT_FALSE(host.IsSubclassOf(ToScriptingClass(GetTestClass("NeitherBase")),
                                   ToScriptingClass(manager.GetEngineClass("Behaviour"))));
    EXPECT_EQ(ToMonoClass(host.GetNativeClassScriptingClass(kObjectClassID)), manager.GetEngineClass("Object"));
    // IDs outside the known classes, below zero or far above, give null.
    EXPECT_EQ(host.GetNativeClassScriptingClass(-1), nullptr);
    EXPECT_EQ(host.GetNativeClassScriptingClass(1 << 20), nullptr);
    DestroyEngineObject(script);
}

// The resource, preference, layer, asset-bundle and keyboard calls from
// script code: loads by path and type through a resource manager the tests
// fill, preferences and keyboards through a shell of the tests, and every
// call with nulls and destroyed objects; the keyboard calls once more over
// the player's own keyboard shell.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "BindingCalls.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/UI/KeyboardShell.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// The asset comes back registered but owned by nobody here: the caller either hands it to Keep or
// destroys it within the test.
TextAsset* NewTextAsset(const char* name, const char* text)
{
    TextAsset* asset =
        static_cast<TextAsset*>(CreateObjectFromClassID(kTextAssetClassID, 0, kMemBaseObject, kCreateAndRegister));
    asset->SetName(name);
    asset->SetScriptText(text);
    return asset;
}

// Takes the name of a script method that returns a type object, so the result can go straight into
// another call as its Object argument.
MonoObject* TypeOf(const char* caller)
{
    return Services(caller).Invoke();
}

// A resource manager in slot 14 for one test; the objects it lists are the test's.
class ResourceBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        m_Resources = static_cast<ResourceManager*>(
            CreateObjectFromClassID(kResourceManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kResourceManager, m_Resources);
    }
    void TearDown() override
    {
        // The slot is emptied before the manager dies, so the context never points at a destroyed
        // object. ResourceBindingsWithoutManager also needs the slot to be null when it runs.
        SetManagerPtrInContext(kResourceManager, nullptr);
        DestroyEngineObject(m_Resources);
        // Objects go in the reverse of the order they were kept, after the manager that lists
        // them.
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DestroyObjectChecked(*object);
    }

    // Hands back its argument with the type unchanged, so it can wrap a creation call. Keep only
    // objects that are still alive at the end of the test; one the test destroys itself would be
    // destroyed a second time in TearDown.
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

    ResourceManager* m_Resources = nullptr;
    std::vector<Object*> m_Objects;
};

// Preferences from a table, and a keyboard the test can finish.
class ServiceShell : public NullApplicationShell
{
public:
    // A key counts as present in either table. With "level" only in numbers the sum is 0 + 1, so
    // the answer is true.
    bool PlayerPrefsHasKey(const std::string& key) override { return strings.count(key) + numbers.count(key) != 0; }
    // Looks in strings alone, so a key that holds a number gives the default even though
    // PlayerPrefsHasKey reports it.
    std::string PlayerPrefsGetString(const std::string& key, const std::string& defaultValue) override
    {
        auto found = strings.find(key);
        return found != strings.end() ? found->second : defaultValue;
    }
    void CreateKeyboard(OnScreenKeyboardRecord& record, const std::string& text, int keyboardType,
                        bool autocorrection, bool multiline, bool secure, bool alert,
                        const std::string& placeholder) override
    {
        NullApplicationShell::CreateKeyboard(record, text, keyboardType, autocorrection, multiline, secure, alert,
                                             placeholder);
        // Copied after the base call, so the tests see the record as the base shell left it, and
        // the copy stays readable once the script has destroyed its keyboard.
        lastKeyboard = record;
        ++keyboardsMade;
    }
    // One flag answers for whichever keyboard is asked about; a test sets it to play the user
    // finishing.
    bool IsKeyboardDone() override { return keyboardDone; }
    void DestroyKeyboardRecord(OnScreenKeyboardRecord& record) override
    {
        NullApplicationShell::DestroyKeyboardRecord(record);
        ++keyboardsDestroyed;
    }

    std::map<std::string, std::string> strings;
    std::map<std::string, int> numbers;
    OnScreenKeyboardRecord lastKeyboard;
    int keyboardsMade = 0;
    int keyboardsDestroyed = 0;
    bool keyboardDone = false;
};

// Installs its own shell by address for the length of one test and takes it out again before the
// fixture is destroyed. Each test gets a new fixture, so the tables start empty and the counters
// at 0.
class ShellBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestMonoManager();
        SetApplicationShell(&m_Shell);
    }
    void TearDown() override { SetApplicationShell(nullptr); }

    ServiceShell m_Shell;
};
}

// ---- Resources ------------------------------------------------------------------------------------
TEST_F(ResourceBindings, APathHoldingAnAssetAndAGameObjectGivesTheComponentOfTheWantedType)
{
    TextAsset* text = Keep(NewTextAsset("Notes", "first"));
    GameObject& holder = CreateGameObject("Holder", "Transform", nullptr);
    Keep(&holder);
    // Both objects go under one path, the text asset first. The order matters for the untyped load
    // at the end, which returns the first entry.
    m_Resources->AddResource("Shared/Entry", PPtr<Object>(text));
    m_Resources->AddResource("Shared/Entry", PPtr<Object>(&holder));

    // The path is asked for in lower case although it was added as "Shared/Entry": resource
    // lookups ignore case. A Transform is not listed itself; it is found as a component of the
    // listed game object.
    MonoObject* transform = Services("LoadOfType").String("shared/entry").Object(TypeOf("TransformType")).Invoke();
    // Compares wrapper identity, not contents: the load has to return the same managed object that
    // GetManagedWrapper gives for the native one.
    EXPECT_EQ(transform, GetManagedWrapper(FindComponent<Transform>(holder)));
    MonoObject* gameObject = Services("LoadOfType").String("Shared/Entry").Object(TypeOf("GameObjectType")).Invoke();
    EXPECT_EQ(gameObject, GetManagedWrapper(&holder));
    // The one-argument form takes any asset: the first in the container's order.
    EXPECT_EQ(Services("Load").String("SHARED/ENTRY").Invoke(), GetManagedWrapper(text));
}

TEST_F(ResourceBindings, MissingPathsAndOtherTypesGiveNullAndANullTypeRaises)
{
    TextAsset* text = Keep(NewTextAsset("Notes", "first"));
    m_Resources->AddResource("only/text", PPtr<Object>(text));
    // The path exists, but its only entry is a text asset, which neither is a Transform nor has
    // one.
    EXPECT_EQ(Services("LoadOfType").String("only/text").Object(TypeOf("TransformType")).Invoke(), nullptr);
    EXPECT_EQ(Services("Load").String("only/missing").Invoke(), nullptr);
    EXPECT_EQ(Services("Load").String(nullptr).Invoke(), nullptr);
    // A null type raises, while a null path just gives null. The text holds the exception's type,
    // a bar and then its message.
    EXPECT_EQ(Services("LoadNullType").String("only/text").Text(), "System.NullReferenceException|(null)");
    // The same path with the matching type succeeds, which shows that the null for TransformType
    // came from the type and not from a broken entry.
    MonoObject* found = Services("LoadOfType").String("Only/Text").Object(TypeOf("TextAssetType")).Invoke();
    EXPECT_EQ(found, GetManagedWrapper(text));
}

TEST_F(ResourceBindings, AnEntryWhoseObjectIsGoneIsSkipped)
{
    // Not passed to Keep, because the test destroys it below.
    TextAsset* gone = NewTextAsset("Gone", "");
    TextAsset* kept = Keep(NewTextAsset("Kept", "second"));
    m_Resources->AddResource("two", PPtr<Object>(gone));
    m_Resources->AddResource("two", PPtr<Object>(kept));
    // Destroyed only after it was added, so its entry is still in the container and comes first.
    // The load must step over the reference that no longer resolves and reach the second entry.
    DestroyEngineObject(gone);
    EXPECT_EQ(Services("Load").String("two").Invoke(), GetManagedWrapper(kept));
}

// Uses no fixture, so nothing fills the manager slot; the assertion confirms that before the load
// is tried.
TEST(ResourceBindingsWithoutManager, LoadGivesNull)
{
    GetTestMonoManager();
    ASSERT_EQ(GetResourceManagerPtr(), nullptr);
    EXPECT_EQ(Services("Load").String("anything").Invoke(), nullptr);
}

// ---- Preferences and layers ----------------------------------------------------------------------------
TEST_F(ShellBindings, PreferenceStringsAndKeys)
{
    // The empty key is given a real entry so that the null-key check at the end can tell "read as
    // the empty key" from "not found".
    m_Shell.strings = {{"name", "Giant"}, {"", "empty key"}};
    m_Shell.numbers = {{"level", 3}};
    EXPECT_EQ(Services("PrefString").String("name").Text(), "Giant");
    // Fetched as a raw object so that the test can tell an empty string from a null reference: a
    // missing key without a default gives a real, empty string.
    MonoObject* missing = Services("PrefString").String("missing").Invoke();
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(ScriptingStringToUTF8(reinterpret_cast<MonoString*>(missing)), "");
    // "level" exists, but as a number, so a string read falls back to the default. A null default,
    // as in the next check, arrives as an empty string.
    EXPECT_EQ(Services("PrefStringOr").String("level").String("fallback").Text(), "fallback");
    EXPECT_EQ(Services("PrefStringOr").String("missing").String(nullptr).Text(), "");
    EXPECT_TRUE(Services("HasPref").String("level").Value<MonoBoolean>());
    EXPECT_TRUE(Services("HasPref").String("name").Value<MonoBoolean>());
    // Preference keys are case-sensitive, unlike resource paths.
    EXPECT_FALSE(Services("HasPref").String("Name").Value<MonoBoolean>());
    // A null key reads as the empty key.
    EXPECT_TRUE(Services("HasPref").String(nullptr).Value<MonoBoolean>());
}

TEST(LayerBindings, NamesToLayers)
{
    GetTestMonoManager();
    RegisterLayer(9, "Peasants");
    EXPECT_EQ(Services("NameToLayer").String("Peasants").Value<int>(), 9);
    // An unknown name and a null name both give -1, which cannot be mistaken for a registered
    // layer such as 9.
    EXPECT_EQ(Services("NameToLayer").String("No Such Layer").Value<int>(), -1);
    EXPECT_EQ(Services("NameToLayer").String(nullptr).Value<int>(), -1);
}

// ---- Keyboards -------------------------------------------------------------------------------------------
TEST_F(ShellBindings, TheShortOpenIsNoAlertWithAnEmptyPlaceholder)
{
    MonoObject* keyboard = Services("OpenKeyboard").String("typed").Invoke();
    ASSERT_NE(keyboard, nullptr);
    // The handle keeps the managed keyboard from being collected while the test holds it only
    // through a native pointer and makes further script calls.
    const uint32_t pin = mono_gchandle_new(keyboard, false);
    EXPECT_EQ(m_Shell.keyboardsMade, 1);
    EXPECT_EQ(m_Shell.lastKeyboard.text, "typed");
    EXPECT_EQ(m_Shell.lastKeyboard.keyboardType, 4);
    // The four flags alternate true, false, true, false here and are all inverted in the full open
    // below. Swapping two neighbouring arguments, or fixing one to a constant, therefore fails at
    // least one of the two tests.
    EXPECT_TRUE(m_Shell.lastKeyboard.autocorrection);
    EXPECT_FALSE(m_Shell.lastKeyboard.multiline);
    EXPECT_TRUE(m_Shell.lastKeyboard.secure);
    EXPECT_FALSE(m_Shell.lastKeyboard.alert);
    EXPECT_EQ(m_Shell.lastKeyboard.placeholder, "");
    EXPECT_EQ(Services("KeyboardText").Object(keyboard).Text(), "typed");
    mono_gchandle_free(pin);
}

TEST_F(ShellBindings, TheFullOpenPassesEveryArgumentAndDestroyEndsTheKeyboard)
{
    MonoObject* keyboard = Services("OpenAlertKeyboard").String("http://").String("address").Invoke();
    ASSERT_NE(keyboard, nullptr);
    const uint32_t pin = mono_gchandle_new(keyboard, false);
    EXPECT_EQ(m_Shell.lastKeyboard.keyboardType, 3);
    EXPECT_FALSE(m_Shell.lastKeyboard.autocorrection);
    EXPECT_TRUE(m_Shell.lastKeyboard.multiline);
    EXPECT_FALSE(m_Shell.lastKeyboard.secure);
    EXPECT_TRUE(m_Shell.lastKeyboard.alert);
    EXPECT_EQ(m_Shell.lastKeyboard.placeholder, "address");
    EXPECT_FALSE(Services("KeyboardDone").Object(keyboard).Value<MonoBoolean>());
    // Changing the shell's flag changes the next answer, so the script call asks the shell each
    // time while the keyboard has its record.
    m_Shell.keyboardDone = true;
    EXPECT_TRUE(Services("KeyboardDone").Object(keyboard).Value<MonoBoolean>());

    Services("DestroyKeyboard").Object(keyboard).Invoke();
    EXPECT_EQ(m_Shell.keyboardsDestroyed, 1);
    // Destroy clears the native pointer in the managed object. The later calls go by that: text
    // reads empty, and done reads false even though the shell's flag is still true.
    EXPECT_EQ(GetNativePointerField(keyboard), nullptr);
    EXPECT_EQ(Services("KeyboardText").Object(keyboard).Text(), "");
    EXPECT_FALSE(Services("KeyboardDone").Object(keyboard).Value<MonoBoolean>());
    // A second destroy finds no record and must not reach the shell again, so the count stays at
    // 1.
    Services("DestroyKeyboard").Object(keyboard).Invoke();
    EXPECT_EQ(m_Shell.keyboardsDestroyed, 1);
    mono_gchandle_free(pin);
}

TEST_F(ShellBindings, TheLegacyKeyboardReleasesItsRecordOnce)
{
    MonoObject* keyboard = Services("NewLegacyKeyboard").Invoke();
    ASSERT_NE(keyboard, nullptr);
    const uint32_t pin = mono_gchandle_new(keyboard, false);
    // This keyboard is given its record by hand. The test never deletes it: once bound, it is left
    // to the destroy call, which passes it to the shell and clears the field.
    OnScreenKeyboardRecord* record = new OnScreenKeyboardRecord();
    // Made through the installed shell, so the record is filled the same way as one opened by
    // script.
    GetApplicationShell().CreateKeyboard(*record, "legacy", 0, false, false, false, false, "");
    SetNativePointerField(keyboard, record);
    Services("DestroyKeyboard").Object(keyboard).Invoke();
    EXPECT_EQ(GetNativePointerField(keyboard), nullptr);
    EXPECT_EQ(m_Shell.keyboardsDestroyed, 1);
    Services("DestroyKeyboard").Object(keyboard).Invoke();
    EXPECT_EQ(m_Shell.keyboardsDestroyed, 1);
    mono_gchandle_free(pin);
}

// The player's own keyboard shell under the calls: the script reads the
// keyboard delegate's text and done flag while it holds its record; once it
// destroys the record it reads "" and not done, while the keyboard stays
// open and takes typing; a canceled keyboard reads "" whatever was typed.
TEST(KeyboardShellBindings, ADestroyedKeyboardReadsEmptyAndNotDoneWhileTheKeyboardStaysOpen)
{
    GetTestMonoManager();
    KeyboardShell shell;
    SetApplicationShell(&shell);
    MonoObject* keyboard = Services("OpenKeyboard").String("typed").Invoke();
    ASSERT_NE(keyboard, nullptr);
    const uint32_t pin = mono_gchandle_new(keyboard, false);
    // Fetched once and used for all three keyboards below, since one delegate serves each opening
    // in turn.
    KeyboardDelegate* delegate = GetKeyboardDelegate();
    ASSERT_NE(delegate, nullptr);
    EXPECT_TRUE(delegate->GetTextField().firstResponder);
    // Typing changes the delegate, not the text the keyboard was opened with, so reading "typed
    // more" shows that the script gets the live text.
    delegate->SetTypedText("typed more");
    EXPECT_EQ(Services("KeyboardText").Object(keyboard).Text(), "typed more");
    EXPECT_FALSE(Services("KeyboardDone").Object(keyboard).Value<MonoBoolean>());

    Services("DestroyKeyboard").Object(keyboard).Invoke();
    EXPECT_EQ(Services("KeyboardText").Object(keyboard).Text(), "");
    EXPECT_FALSE(Services("KeyboardDone").Object(keyboard).Value<MonoBoolean>());
    // Destroying dropped only the script's record. The delegate is still active and not done,
    // keeps the focus, and accepts another key: "typed more" becomes "typed more!".
    EXPECT_TRUE(delegate->IsActive()) << "the keyboard stays open";
    EXPECT_FALSE(delegate->IsDone());
    EXPECT_TRUE(delegate->GetTextField().firstResponder);
    delegate->KeyPressed(KeyboardDelegate::kKeyText, "!");
    EXPECT_EQ(delegate->GetKeyboardText(false), "typed more!");
    // The delegate finishes now, but the script object has no record to ask through, so it still
    // reads not done.
    delegate->Done();
    EXPECT_FALSE(Services("KeyboardDone").Object(keyboard).Value<MonoBoolean>()) << "no record, never done";
    mono_gchandle_free(pin);

    MonoObject* canceled = Services("OpenKeyboard").String("start").Invoke();
    ASSERT_NE(canceled, nullptr);
    const uint32_t canceledPin = mono_gchandle_new(canceled, false);
    delegate->SetTypedText("start typing");
    // Cancel counts as done but discards the text, so neither "start" nor "start typing" is
    // returned.
    delegate->Cancel();
    EXPECT_EQ(Services("KeyboardText").Object(canceled).Text(), "");
    EXPECT_TRUE(Services("KeyboardDone").Object(canceled).Value<MonoBoolean>());
    mono_gchandle_free(canceledPin);

    // A level load closes whatever is open.
    MonoObject* open = Services("OpenKeyboard").String("").Invoke();
    const uint32_t openPin = mono_gchandle_new(open, false);
    shell.HideOnScreenKeyboard();
    // This keyboard still holds its record, so the closing shows up as done, unlike the destroyed
    // one above.
    EXPECT_TRUE(Services("KeyboardDone").Object(open).Value<MonoBoolean>());
    EXPECT_FALSE(delegate->GetTextField().firstResponder);
    mono_gchandle_free(openPin);
    SetApplicationShell(nullptr);
}

// ---- Reliability -------------------------------------------------------------------------------------------
TEST(ServiceBindingsReliability, NullsAndDestroyedObjectsGiveNeutralResultsOrTheirExceptions)
{
    GetTestMonoManager();
    TextAsset* asset = NewTextAsset("Doomed", "");
    // The wrapper is taken while the asset is alive and outlives it, which gives the script a
    // managed object whose native side is gone.
    MonoObject* wrapper = GetManagedWrapper(asset);
    const uint32_t pin = mono_gchandle_new(wrapper, false);
    DestroyEngineObject(asset);
    std::map<std::string, std::string> results;
    // The script makes all its calls in one go and returns a line for each, in the form
    // call=result.
    std::istringstream rows(Services("CallEveryServiceWithNulls").Object(wrapper).Text());
    std::string row;
    while (std::getline(rows, row))
    {
        // Splits at the first equals sign: "LayerMask.NameToLayer(null)=-1" gives the value "-1".
        // Without one, find returns npos, and npos + 1 wraps to 0, so the whole row becomes both
        // key and value and shows up as an unexpected entry.
        const size_t equals = row.find('=');
        results[row.substr(0, equals)] = row.substr(equals + 1);
    }
    mono_gchandle_free(pin);
    // The maps are compared whole, so a missing or additional row fails as well as a wrong value.
    // HasKey(null) is False here because this test installs no preference table with an entry for
    // the empty key.
    const std::map<std::string, std::string> expected = {
        {"Resources.Load(null)", "null"},
        {"Resources.Load(null,null)", "System.NullReferenceException|(null)"},
        {"Resources.Load(x,destroyedType)", "null"},
        {"PlayerPrefs.GetString(null)", ""},
        {"PlayerPrefs.GetString(null,null)", ""},
        {"PlayerPrefs.HasKey(null)", "False"},
        {"LayerMask.NameToLayer(null)", "-1"},
        {"Input.GetAxis(null)", "0"},
        {"Input.GetTouch(-1)", "OvanaEngine.OvanaException|Index out of bounds."},
        {"Input.GetMouseButton(int.MinValue)", "False"},
        {"Input.GetMouseButtonDown(int.MaxValue)", "False"},
        {"Input.GetMouseButtonUp(247)", "False"},
        {"Random.Range(int.MinValue,int.MaxValue)", "True"},
        {"Random.Range(int.MaxValue,int.MinValue)", "True"},
        {"Random.Range(NaN,1)", "True"},
        {"Time.timeScale(NaN)", "ok"},
        {"TouchScreenKeyboard.Open(null)", ""},
        {"AssetBundleCreateRequest.assetBundle", "null"},
        {"iPhoneKeyboard.Destroy(unbound)", "ok"},
    };
    EXPECT_EQ(results, expected);
}

// The script Camera from script code (OvanaTests.CameraCases): the main,
// current and listed cameras, the stored settings and the field-of-view
// setter, the pixel rectangle, the conversions and a destroyed receiver,
// each group's lines against the expected ones.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Tests/Runtime/Mono/ScriptComponentFixture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
const char* const kNullReference = "NullReferenceException:";

struct Expected
{
    const char* row;
    const char* result;
};

// Turns the script's lines into a map by splitting at the first " -> ": "current -> null" gives
// rows["current"] = "null". A line without the arrow becomes a row with an empty result, and a
// repeated row keeps its last result.
std::map<std::string, std::string> ParseRows(const std::string& text)
{
    std::map<std::string, std::string> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t arrow = line.find(" -> ");
        // The arrow is four characters long, hence arrow + 4. Without an arrow, substr(0, npos)
        // takes the whole line as the key.
        rows[line.substr(0, arrow)] = arrow == std::string::npos ? "" : line.substr(arrow + 4);
    }
    return rows;
}

// Gives each test its own render manager with a 200 by 100 window on a null device, so the
// expected pixel values are fixed.
class CameraBindingsTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        InstallDelayedObjectDestruction();
        SetGfxDevice(&device);
        manager = static_cast<RenderManager*>(
            CreateObjectFromClassID(RenderManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    }

    // The context pointer is cleared before the manager is destroyed, so that no lookup through it
    // can reach a dead object. The device is unset only after that.
    void TearDown() override
    {
        SetManagerPtrInContext(kRenderManager, nullptr);
        DestroyEngineObject(manager);
        SetGfxDevice(nullptr);
        ScriptComponentTest::TearDown();
    }

    // Runs a static method of CameraCases that takes no arguments and returns its text. A missing
    // method or an exception fails the test without ending it; a null result is read as empty
    // text.
    std::string Call(const char* method)
    {
        MonoMethod* found = mono_class_get_method_from_name(GetTestClass("CameraCases"), method, 0);
        EXPECT_NE(found, nullptr) << method;
        if (found == nullptr)
            return "";
        // With a place to store it, the runtime hands a script exception back here instead of
        // treating it as unhandled.
        MonoObject* thrown = nullptr;
        MonoObject* result = mono_runtime_invoke(found, nullptr, nullptr, &thrown);
        EXPECT_EQ(thrown, nullptr) << method;
        const std::string text = result != nullptr ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(result)) : "";
        // The text is already copied out of the script string. The frame run here separates one
        // call from the next, which the destroyed-camera test relies on having between its two
        // calls.
        RunFrame();
        return text;
    }

    // Rows that are not expected are ignored. A missing row ends this helper but not the calling
    // test, so the expectations after it go unchecked.
    static void Check(const std::map<std::string, std::string>& rows, const std::vector<Expected>& expected)
    {
        for (const Expected& e : expected)
        {
            auto found = rows.find(e.row);
            ASSERT_NE(found, rows.end()) << e.row;
            EXPECT_EQ(found->second, e.result) << e.row;
        }
    }

    NullGfxDevice device;
    RenderManager* manager = nullptr;
};

TEST_F(CameraBindingsTest, MainCurrentAndAllCameras)
{
    Check(ParseRows(Call("Lists")),
          {
              {"no camera", "null null 0"},
              {"all cameras", "first,second,untagged"},
              {"main is the first the tag search lists", "True True"},
              {"current", "null"},
          });
}

TEST_F(CameraBindingsTest, TheMainCameraPassesOverADisabledOne)
{
    const std::map<std::string, std::string> rows = ParseRows(Call("Lists"));
    auto found = rows.find("main skips a disabled one");
    ASSERT_NE(found, rows.end());
    // "True <the other> <the other>": the other tagged camera is main meanwhile.
    std::istringstream words(found->second);
    std::string differs, main, other;
    words >> differs >> main >> other;
    // An empty result would leave both names empty and therefore equal; this check is the one that
    // would catch it.
    EXPECT_EQ(differs, "True");
    EXPECT_EQ(main, other);
}

TEST_F(CameraBindingsTest, TheCurrentCameraIsTheRenderManagers)
{
    GameObject& gameObject = CreateGameObject("current", "Camera", nullptr);
    manager->SetCurrentCamera(static_cast<Camera*>(FindComponentOfClass(gameObject, Camera::kClassID)));
    EXPECT_EQ(Call("CurrentName"), "current");
    // The test does not reset the current camera itself: destroying its game object has to be
    // enough for scripts to read null.
    DestroyGameObjectHierarchy(gameObject);
    EXPECT_EQ(Call("CurrentName"), "null");
}

TEST_F(CameraBindingsTest, SettingsRectangleAndConversions)
{
    // The pixel rectangle is the window set in SetUp, and (100, 50) is the middle of its 200 by
    // 100.
    Check(ParseRows(Call("Settings")),
          {
              {"reset view", "60 0.3 1000 100 -1 1"},
              {"target texture", "null"},
              {"near is the near clip plane", "True"},
              {"field of view 0 and -5", "0 -5"},
              {"pixel rect", "0,0,200,100"},
              {"world to screen", "(100.0000,50.0000,10.0000)"},
              {"behind the camera", "True"},
              {"screen ray ignores z", "(0.0000,0.0000,0.3000) (0.0000,0.0000,1.0000) True"},
              {"viewport ray through the middle", "(0.0000,0.0000,1.0000)"},
          });
}

TEST_F(CameraBindingsTest, ADestroyedCameraRaisesTheNullReferenceException)
{
    Call("DestroyACamera");
    const std::map<std::string, std::string> rows = ParseRows(Call("UseTheDestroyedCamera"));
    for (const char* row : {"destroyed field of view", "destroyed ray", "destroyed pixel rect", "destroyed world to screen",
                            "destroyed target texture"})
    {
        auto found = rows.find(row);
        ASSERT_NE(found, rows.end()) << row;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the message after the colon is left open.
        EXPECT_EQ(found->second.rfind(kNullReference, 0), 0u) << row << ": " << found->second;
    }
}
} // namespace

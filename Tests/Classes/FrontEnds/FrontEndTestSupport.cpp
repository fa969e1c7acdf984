/*
 * Starts one engine for the whole process and gives each test its own screen, views and listener
 * on top of it. A Google Test environment registers the classes, runs both start-up halves and
 * loads the global managers before the first test, then shuts the player down after the last. The
 * fixture's constructor and destructor work per test on that running engine.
 */
#include "Tests/Classes/FrontEnds/FrontEndTestSupport.h"

#include <gtest/gtest.h>

#include "Classes/ClassRegistration.h"
#include "Classes/UI/MainScreen.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/MainRunLoop.h"
#include "PlatformDependent/Linux/ScreenManagerIPhone.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"

namespace
{
// Static, because the engine is handed a raw pointer into this list.
std::vector<ClassEntryFunction>& TestClassList()
{
    static std::vector<ClassEntryFunction> entries;
    return entries;
}

class FrontEndEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::vector<ClassEntryFunction>& entries = TestClassList();
        entries.assign(GetPlayerClassEntries(), GetPlayerClassEntries() + GetPlayerClassEntryCount());
        // Added before start-up, so that the fixture can create a PauseListener by its class ID.
        entries.push_back(&RegisterClass_PauseListener);
        SetNativeClassList(entries.data(), static_cast<int>(entries.size()));
        ASSERT_TRUE(InitializeEngineNoGraphics());
        ASSERT_TRUE(InitializeEngineGraphics());
        std::string error;
        PlayerLoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
    }
    void TearDown() override { EXPECT_TRUE(ShutdownPlayer(true, true)); }
};

// Registered during static initialization, before the tests run; Google Test owns and deletes the
// environment.
const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new FrontEndEnvironment);
} // namespace

FrontEndFixture::FrontEndFixture()
{
    SetPlayerPauseValue(kPlayerRunning);
    GetDeviceCapabilities().hasNPOTRenderTextures = true;
    InitScreenManager(&CreateScreenManagerIPhone);
    SetMainScreenSize(320, 480);
    CreateWindowAndViews([] {});
    static_cast<ScreenManagerIPhone*>(GetScreenManagerPtr())->SetNativeResolution(320, 480);
    BuildViewHierarchy(false);

    m_GameObject =
        static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    m_GameObject->Reset();
    m_GameObject->SetName("Listener");
    m_Listener = static_cast<PauseListener*>(
        CreateObjectFromClassID(PauseListener::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    m_Listener->Reset();
    m_GameObject->AddComponentInternal(m_Listener);
    m_GameObject->Activate();
}

FrontEndFixture::~FrontEndFixture()
{
    m_GameObject->Deactivate(Component::kWillDestroyGameObjectDeactivate);
    // Removing index 0 brings the next component to the front. Each is detached before it is
    // destroyed, and the object itself goes last.
    while (m_GameObject->GetComponentCount() > 0)
    {
        Component* component = m_GameObject->GetComponentPtrAtIndex(0);
        m_GameObject->RemoveComponentAtIndex(0);
        DestroyEngineObject(component);
    }
    DestroyEngineObject(m_GameObject);
    // Work still queued is dropped before the views it might use are released.
    ClearMainRunLoop();
    ReleaseWindowAndViews();
    ReleaseScreenManager();
    SetMainScreenSize(0, 0);
    SetPlayerPauseValue(kPlayerRunning);
}

// The platform front-ends on the kits Linux has, no test kit installed, in a
// started player: the demo "Data" folder written by the data builder, the
// engine, the graphics and the first level started as the shell does, the
// views built, frames run as the display link's ticks run them (the run
// loop's turn, then the loop while the engine runs). There are no banner
// sizes, no capture device, no web view, no notification; a movie pauses the
// engine and, no controller being possible, finishes at the next turn, a
// behaviour hearing "OnApplicationPause" both times. In a process of its own
// (the class registry is process-wide); a failed check ends it with 1.
#include <gtest/gtest.h>

#include "Classes/AppController.h"
#include "Classes/FrontEnds/Advertising.h"
#include "Classes/FrontEnds/MoviePlayer.h"
#include "Classes/FrontEnds/WebViewController.h"
#include "Classes/UI/MainScreen.h"
#include "Classes/UI/WindowAndViews.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "PlatformDependent/Linux/CameraCapture.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "PlatformDependent/Linux/MainRunLoop.h"
#include "PlatformDependent/Linux/NotificationQueues.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/Classes/FrontEnds/PauseListener.h"
#include "Tests/Runtime/Misc/PlayerScenarioSupport.h"

namespace
{
const std::vector<ClassEntryFunction>& ClassList()
{
    static const std::vector<ClassEntryFunction> entries = [] {
        std::vector<ClassEntryFunction> all(GetPlayerClassEntries(),
                                            GetPlayerClassEntries() + GetPlayerClassEntryCount());
        all.push_back(&RegisterClass_PauseListener);
        return all;
    }();
    return entries;
}

PauseListener& AddPauseListener()
{
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->Reset();
    gameObject->SetName("Listener");
    auto* listener = static_cast<PauseListener*>(
        CreateObjectFromClassID(PauseListener::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    listener->Reset();
    gameObject->AddComponentInternal(listener);
    gameObject->Activate();
    return *listener;
}

// One display-link tick of the player: the run loop's turn, then the frame.
void RunTick()
{
    RunMainRunLoopTurn();
    if (GetPlayerPause() == kPlayerRunning)
        PlayerLoop();
}

std::string Heard(const PauseListener& listener)
{
    std::string text;
    for (const std::string& heard : listener.heard)
        text += heard + " ";
    return text;
}

void TheLinuxKitsInAStartedPlayer()
{
    const std::string folder = MakeDataFolder("ovana-frontends");
    WriteInSubprocess(ClassList(), folder, [](const std::string& out) { return WriteDemoDataFolder(out); });
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    static LinuxApplicationShell shell;
    SetApplicationShell(&shell);
    SetNativeClassList(ClassList().data(), static_cast<int>(ClassList().size()));
    InstallPlayerModules();
    const std::string bundle = folder.substr(0, folder.size() - 5);
    Check(PlayerInitEngineNoGraphics(folder, bundle), "PlayerInitEngineNoGraphics");
    static NullGfxDevice device;
    SetGfxDevice(&device);
    Check(PlayerInitEngineGraphics(), "PlayerInitEngineGraphics");
    SetMainScreenSize(320, 480);
    CreateWindowAndViews([] {});
    PlayerLoadFirstLevel();
    BuildViewHierarchy(false);
    static AppController controller;
    controller.ListenForNotifications();
    PauseListener& listener = AddPauseListener();
    for (int frame = 0; frame < 3; ++frame)
        RunTick();
    Check(GetPlayerPause() == kPlayerRunning, "the player runs");

    // No kit is installed: each front-end faces the absent one.
    Check(!IsAdvertisingKitInstalled() && !IsCaptureKitInstalled() && !IsMediaPlayerKitInstalled() &&
              !IsWebViewKitInstalled() && !IsNotificationServiceKitInstalled(),
          "no kit installed");
    Check(GetBannerSize(kBannerContentSizePortrait) == BannerSize(), "a portrait banner has no size");
    Check(GetBannerSize(kBannerContentSizeLandscape) == BannerSize(), "a landscape banner has no size");
    Check(GetBannerContentSizeIdentifier(kBannerContentSizePortrait).empty(), "no content size identifier");
    Check(GetCaptureKit().GetVideoDeviceCount() == 0, "no capture device");
    CameraFrameBuffer frames(480, 360);
    MyAVController camera;
    camera.InitCapture(0, 480, 360, 30);
    camera.SetImageBuffer(&frames);
    camera.Start();
    RunTick();
    Check(!camera.IsUpdated() && !frames.ReadFront([](const std::uint8_t*) {}), "no camera frame");
    camera.Stop();
    Check(GetLocalNotificationQueue().empty() && GetRemoteNotificationQueue().empty(), "no notification");

    // The movie: paused from the call on, finished at the next turn.
    std::shared_ptr<MoviePlayerContext> movie =
        MoviePlayerContext::InitAndPlay("Data/Raw/intro.m4v", ColorRGBAf(0, 0, 0, 1), 0, 1, true);
    Check(GetPlayerPause() == kPlayerPaused, "the movie's call pauses the player");
    Check(MoviePlayerContext::IsPlaying(), "the movie plays");
    Check(Heard(listener) == "true ", "the behaviour heard the pause: " + Heard(listener));
    RunTick();
    Check(GetPlayerPause() == kPlayerRunning, "no movie controller: the player runs again");
    Check(!MoviePlayerContext::IsPlaying(), "the movie is over");
    Check(Heard(listener) == "true false ", "the behaviour heard the pause and the resume: " + Heard(listener));
    Check(GetRootViewController()->GetPresentedViewController() == nullptr, "nothing presented");
    Check(movie->GetAuxView() == nullptr, "no cancel layer left");
    RunTick();

    // The web page: its load fails with the kit's error, shown as the error page.
    WebViewController page;
    page.Load("http://example.test/");
    const NullWebPage* shown = dynamic_cast<const NullWebPage*>(page.GetWebView()->page.get());
    Check(shown != nullptr && shown->GetHTML() == WebViewErrorHTML("Web pages cannot be shown on this system."),
          "the web page shows the kit's error");
    page.Action();
    Check(GetPlayerPause() == kPlayerRunning, "the page's Close leaves the player running");
    RunTick();
    ExitScenario(0);
}

class LinuxKits : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(LinuxKits, NoBannerSizeNoCaptureDeviceAndAMovieThatPausesThenFinishes)
{
    EXPECT_EXIT(TheLinuxKitsInAStartedPlayer(), ::testing::ExitedWithCode(0), "");
}
} // namespace

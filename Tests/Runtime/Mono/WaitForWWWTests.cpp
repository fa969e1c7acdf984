// The coroutine wait on a download, in frames of the player loop's delayed-
// call passes: it resumes in the first frame pass after the one it was made
// in that finds the download done, holds the download meanwhile and gives
// back the user data once.
#include <gtest/gtest.h>

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Network/WWW.h"
#include "Tests/Runtime/GameCode/GameCodeTestEnvironment.h"

namespace
{
class ScriptedWWW : public WWW
{
public:
    ScriptedWWW() : WWW("http://example.invalid/x") {}
    bool IsDone() const override { return done; }
    const std::uint8_t* GetPartialData() const override { return nullptr; }
    std::size_t GetPartialSize() const override { return 0; }
    std::uint32_t GetSizeHint() const override { return 0; }
    float GetProgress() const override { return done ? 1.0f : 0.0f; }
    bool done = false;

private:
    ~ScriptedWWW() override = default;
};

const char kWaiter[] = "waiter";

void Resume(Object*, void* userData)
{
    RecordEvent(std::string("resumed ") + static_cast<const char*>(userData));
}

void Cleanup(void* userData)
{
    RecordEvent(std::string("cleanup ") + static_cast<const char*>(userData));
}

int Count(const std::string& event)
{
    return static_cast<int>(std::count(Events().begin(), Events().end(), event));
}

class WaitForWWWTest : public ::testing::Test, public GameCodeFixture
{
protected:
    WaitForWWWTest() : owner(MakeGameObject(true)), download(new ScriptedWWW()) { Events().clear(); }
    ~WaitForWWWTest() override { download->Release(); }

    void Wait() { WaitForWWW(download, &Resume, &owner, const_cast<char*>(kWaiter), &Cleanup); }

    GameObject& owner;
    ScriptedWWW* download;
};
} // namespace

TEST_F(WaitForWWWTest, ADownloadDoneWithinTheFrameResumesItsWaiterInTheNextFrame)
{
    // A script's Update yields on the download, which completes before the frame ends.
    bool waited = false;
    MakeBehaviour(owner, "script").onUpdate = [this, &waited] {
        if (waited)
            return;
        waited = true;
        Wait();
        download->done = true;
    };
    RunFrame();
    EXPECT_EQ(Count("resumed waiter"), 0) << "not in the frame it was made in";
    EXPECT_EQ(download->GetRefCount(), 2) << "the wait holds the download";
    Events().clear();
    RunFrame();
    // The first frame pass (step 21), then the clean-up; nothing in the second pass (26).
    const std::vector<std::string>& events = Events();
    const auto resumed = std::find(events.begin(), events.end(), "resumed waiter");
    ASSERT_NE(resumed, events.end());
    EXPECT_NE(std::find(events.begin(), resumed, "step 21"), resumed);
    EXPECT_EQ(std::find(events.begin(), resumed, "step 26"), resumed);
    EXPECT_EQ(Count("resumed waiter"), 1);
    EXPECT_EQ(Count("cleanup waiter"), 1);
    EXPECT_EQ(download->GetRefCount(), 1);
    Events().clear();
    RunFrame();
    EXPECT_EQ(Count("resumed waiter"), 0);
}

TEST_F(WaitForWWWTest, AWaiterOnAnUnfinishedDownloadWaitsFrameAfterFrame)
{
    Wait();
    for (int frame = 0; frame < 5; ++frame)
        RunFrame();
    EXPECT_EQ(Count("resumed waiter"), 0);
    download->done = true;
    RunFrame();
    EXPECT_EQ(Count("resumed waiter"), 1);
    EXPECT_EQ(Count("cleanup waiter"), 1);
}

TEST_F(WaitForWWWTest, AWaitWithoutADownloadResumesInTheNextFrame)
{
    WaitForWWW(nullptr, &Resume, &owner, const_cast<char*>(kWaiter), nullptr);
    calls().Update(kRunDynamicFrameRate);
    EXPECT_EQ(Count("resumed waiter"), 0);
    RunFrame();
    EXPECT_EQ(Count("resumed waiter"), 1);
    EXPECT_EQ(Count("cleanup waiter"), 0);
}

TEST_F(WaitForWWWTest, ACancelledWaitGivesBackTheDownloadAndTheUserDataWithoutResuming)
{
    Wait();
    calls().CancelAllCallDelayed(&owner);
    EXPECT_EQ(Count("cleanup waiter"), 1);
    EXPECT_EQ(download->GetRefCount(), 1);
    download->done = true;
    RunFrame();
    EXPECT_EQ(Count("resumed waiter"), 0);
}

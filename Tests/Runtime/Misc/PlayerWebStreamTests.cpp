// A web container streamed into the running player: the web plugin's module
// makes the loop's step 6 advance the stream and opens its complete files
// through the persistent manager.
#include <gtest/gtest.h>

#include "PlatformDependent/CommonWebPlugin/OvanaWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebPluginRegistration.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "DataTools/WebContainerWriter/WebContainerWriter.h"
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"
#include "DataTools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
const char kStreamedFile[] = "BuildPlayer-StreamedLevel";

// The persistent manager the player makes at start-up, unless one exists.
struct ScopedPersistentManager
{
    // Remembers whether this object made the manager, so that the destructor leaves an older one
    // alone. The new pointer is not kept: the destructor gets it back through
    // GetPersistentManagerPtr.
    ScopedPersistentManager() : made(GetPersistentManagerPtr() == nullptr)
    {
        if (made)
            new PathNamePersistentManager(0, 2);
    }
    ~ScopedPersistentManager()
    {
        if (made)
            delete GetPersistentManagerPtr();
    }
    bool made;
};

Bytes StreamedContainer()
{
    SerializedFileWriter writer;
    // The content can be all zeros because these tests open the file but never load the object in
    // it.
    writer.AddObject(1, kGameObjectClassID, SerializedBytes(16, 0));
    const SerializedBytes file = writer.WriteToBytes();
    WebContainerOptions options;
    options.compressed = false;
    return MakeWebContainer({{kStreamedFile, Bytes(file.begin(), file.end())}}, options);
}

// Frames until the file is open or the stream failed; the stream decodes on its own thread.
bool RunFramesUntilOpen(PlayerFixture& fixture, OvanaWebStream& stream)
{
    // With the pause of 10 ms per frame this waits at least 3 seconds before giving up; a stream
    // error ends it at once.
    for (int frame = 0; frame < 300 && !stream.HasError(); ++frame)
    {
        fixture.RunFrame();
        if (GetPersistentManager().IsFileOpen(kStreamedFile))
            return true;
        // RunFrame moves a clock set by hand, so real time for the decoding thread has to come
        // from a sleep.
        Thread::Sleep(0.01);
    }
    return false;
}
} // namespace

TEST(PlayerWebStream, TheLoopAdvancesAFedStreamAndItsFilesOpenThroughThePersistentManager)
{
    PlayerFixture fixture;
    ScopedPersistentManager persistent;
    kWebPluginModule.install();

    const Bytes container = StreamedContainer();
    // Declared last, so the stream is destroyed before the persistent manager and the fixture.
    OvanaWebStream stream(nullptr, 0, 0);
    stream.SetLoadIntoPersistentManager(true);
    stream.FeedDownloadData(container.data(), static_cast<std::uint32_t>(container.size()), true);
    const bool opened = RunFramesUntilOpen(fixture, stream);

    // The module is process-wide, so it comes out before the checks and cannot affect the next
    // test.
    kWebPluginModule.uninstall();
    EXPECT_FALSE(stream.HasError()) << stream.GetError();
    EXPECT_TRUE(opened);
    EXPECT_EQ(stream.GetReadyLevels(), 1);
    EXPECT_TRUE(GetPersistentManager().IsStreamLoaded(kStreamedFile));
    // The persistent manager may be older than this test, so the file must not stay open in it.
    GetPersistentManager().UnloadFile(kStreamedFile);
}

TEST(PlayerWebStream, WithoutTheModuleTheLoopLeavesTheStreamAlone)
{
    PlayerFixture fixture;
    ScopedPersistentManager persistent;

    const Bytes container = StreamedContainer();
    OvanaWebStream stream(nullptr, 0, 0);
    stream.SetLoadIntoPersistentManager(true);
    stream.FeedDownloadData(container.data(), static_cast<std::uint32_t>(container.size()), true);
    // Decoding gets up to about 2 seconds without a single frame. The zero below then shows that
    // nobody advanced the stream, not that it was still decoding.
    for (int i = 0; i < 200 && !stream.IsFinished() && !stream.HasError(); ++i)
        Thread::Sleep(0.01);
    for (int frame = 0; frame < 3; ++frame)
        fixture.RunFrame();

    EXPECT_EQ(stream.GetReadyLevels(), 0);
    EXPECT_FALSE(GetPersistentManager().IsFileOpen(kStreamedFile));
}

// The upload queue: textures read on the loading thread are uploaded by the
// main thread in queue order; above 0x80000 pending bytes the queue stays
// locked during the uploads; a destroyed texture leaves the queue.
#include "TextureTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using TextureUploadQueue = TextureFixture;

Texture2D* gLateTexture = nullptr;
std::atomic<bool> gLateQueued(false);
bool gLateQueuedDuringBatch = false;
bool gBatchSeen = false;
std::thread gLoader;

// From another thread, queues one more texture while the batch is uploaded:
// it gets through at once only when the queue is unlocked (a locked queue
// lets it in once the batch is done; the test joins it then).
void ProbeQueueDuringBatch(bool)
{
    gBatchSeen = true;
    gLateQueued = false;
    gLoader = std::thread([] {
        gLateTexture->FinishLoadThreaded();
        gLateQueued = true;
    });
    for (int i = 0; i < 200 && !gLateQueued; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gLateQueuedDuringBatch = gLateQueued;
}

struct QueueCase
{
    int width, height, format;
    bool extraByte;
    bool lockedDuringBatch;
};
} // namespace

TEST_F(TextureUploadQueue, ExactlyTheLimitUploadsUnlockedAndOneByteMoreKeepsTheQueueLocked)
{
    const QueueCase cases[] = {
        {512, 256, kTexFormatRGBA32, false, false}, // 0x80000 bytes
        {512, 256, kTexFormatRGBA32, true, true},   // 0x80001 bytes
    };
    for (const QueueCase& c : cases)
    {
        Texture2D& big = MakeTexture("big");
        ASSERT_TRUE(big.InitTexture(c.width, c.height, c.format, 0, 1));
        big.FinishLoadThreaded();
        if (c.extraByte)
        {
            Texture2D& small = MakeTexture("small");
            ASSERT_TRUE(small.InitTexture(1, 1, kTexFormatAlpha8, 0, 1));
            small.FinishLoadThreaded();
        }
        Texture2D& late = MakeTexture("late");
        ASSERT_TRUE(late.InitTexture(1, 1, kTexFormatAlpha8, 0, 1));
        gLateTexture = &late;
        gBatchSeen = false;
        Texture2D::SetUploadBatchObserver(&ProbeQueueDuringBatch);
        device.uploads.clear();
        Texture2D::IntegratePendingUploads();
        Texture2D::SetUploadBatchObserver(nullptr);
        ASSERT_TRUE(gBatchSeen);
        gLoader.join();
        EXPECT_EQ(gLateQueuedDuringBatch, !c.lockedDuringBatch) << c.extraByte;
        EXPECT_EQ(device.uploads.size(), c.extraByte ? 2u : 1u);
        EXPECT_EQ(device.uploads[0].texture, big.GetMainTextureID());
        // The late texture waits for the next drain.
        EXPECT_EQ(Texture2D::GetPendingUploadCount(), 1);
        device.uploads.clear();
        Texture2D::IntegratePendingUploads();
        ASSERT_EQ(device.uploads.size(), 1u);
        EXPECT_EQ(device.uploads[0].texture, late.GetMainTextureID());
    }
}

TEST_F(TextureUploadQueue, TexturesWithoutPixelsAndDestroyedTexturesAreSkipped)
{
    Texture2D& empty = MakeTexture("empty");
    empty.FinishLoadThreaded();
    Texture2D& doomed = MakeTexture("doomed");
    ASSERT_TRUE(doomed.InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    doomed.FinishLoadThreaded();
    Texture2D& kept = MakeTexture("kept");
    ASSERT_TRUE(kept.InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    kept.FinishLoadThreaded();
    EXPECT_EQ(Texture2D::GetPendingUploadCount(), 3);
    made.erase(made.begin() + 1);
    DestroyEngineObject(&doomed);
    EXPECT_EQ(Texture2D::GetPendingUploadCount(), 2);
    Texture2D::IntegratePendingUploads();
    ASSERT_EQ(device.uploads.size(), 1u);
    EXPECT_EQ(device.uploads[0].texture, kept.GetMainTextureID());
    EXPECT_EQ(Texture2D::GetPendingUploadCount(), 0);
}

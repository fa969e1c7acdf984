// The download object: its time estimate, its reference count and how it
// finds and feeds a web stream in the body, on a recording stream provider.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Network/DownloadWebStreams.h"
#include "Runtime/Network/WWW.h"
#include "Runtime/Utilities/PlatformClock.h"

namespace
{
using Strings = std::vector<std::string>;

// A download whose body is filled by the test.
class MemoryWWW : public WWW
{
public:
    // The .invalid domain is reserved and never resolves, so the URL cannot lead to a real host.
    // The flag is optional, and when given it must outlive the download.
    explicit MemoryWWW(bool* deleted = nullptr) : WWW("http://example.invalid/data.ovana"), m_Deleted(deleted) {}
    bool IsDone() const override { return done; }
    // An empty body gives null. Append may move the bytes, so the pointer holds only until the
    // next one.
    const std::uint8_t* GetPartialData() const override { return body.empty() ? nullptr : body.data(); }
    std::size_t GetPartialSize() const override { return body.size(); }
    std::uint32_t GetSizeHint() const override { return 0; }
    float GetProgress() const override { return done ? 1.0f : 0.0f; }

    void Append(const std::string& text) { body.insert(body.end(), text.begin(), text.end()); }

    std::vector<std::uint8_t> body;
    bool done = false;

private:
    // Private, so a test can neither delete the download directly nor put it on the stack and has
    // to go through Release.
    ~MemoryWWW() override
    {
        if (m_Deleted != nullptr)
            *m_Deleted = true;
    }
    bool* m_Deleted;
};

// Takes a body starting "HEAD" with at least 8 bytes for a whole header,
// anything else starting with a prefix of "HEAD" as needing more; records
// the rest.
class RecordingStreams : public DownloadWebStreams
{
public:
    DownloadHeaderResult ParseHeader(const std::uint8_t* begin, const std::uint8_t* end) override
    {
        ++parses;
        const std::string seen(begin, end);
        const std::string magic = "HEAD";
        // Compares only as many characters as both strings have. "HE" matches on two but is
        // shorter than 8 bytes, so more data is needed; "HEAD1234" matches on four and is
        // complete; "not a web stream" differs at the first character.
        if (seen.compare(0, std::min(seen.size(), magic.size()), magic, 0, std::min(seen.size(), magic.size())) != 0)
            return kDownloadHeaderNotAWebStream;
        return seen.size() >= 8 ? kDownloadHeaderComplete : kDownloadHeaderNeedsMoreData;
    }
    OvanaWebStream* CreateStream(const char* cacheURL, std::int32_t cacheVersion, std::uint32_t crc,
                                 int priority) override
    {
        calls.push_back(std::string("create ") + (cacheURL != nullptr ? cacheURL : "-") + " " +
                        std::to_string(cacheVersion) + " " + std::to_string(crc) + " " + std::to_string(priority));
        // Just a recognisable non-null handle. No method here reads through it, which is why an
        // int can serve.
        return reinterpret_cast<OvanaWebStream*>(&token);
    }
    void FeedStream(OvanaWebStream&, const std::uint8_t* data, std::uint32_t size, bool done) override
    {
        // A final feed without bytes reads "feed  done", with two spaces.
        calls.push_back("feed " + std::string(data, data + size) + (done ? " done" : ""));
    }
    void ReleaseStream(OvanaWebStream*) override { calls.push_back("release"); }

    int token = 0;
    int parses = 0;
    Strings calls;
};

class WWWFeedTest : public ::testing::Test
{
protected:
    // The provider is installed by pointer for one test at a time. TearDown removes it before
    // streams is destroyed, and WWWWithoutStreams relies on finding none installed.
    void SetUp() override { SetDownloadWebStreams(&streams); }
    void TearDown() override { SetDownloadWebStreams(nullptr); }
    RecordingStreams streams;
};
} // namespace

TEST(WWWTimeEstimate, RemainingBytesOverTheRateSoFar)
{
    // A start in the future makes the elapsed time its floor of 0.1 s.
    const double future = GetTimeSinceStartup() + 1000.0;
    struct Case
    {
        std::uint32_t size;
        std::uint32_t estimated;
        float expected;
    };
    // 100 bytes in 0.1 s is 1000 bytes per second, so the 200 still missing from 300 take 0.2 s.
    // An estimate at or below the received size must give 0, where a plain unsigned subtraction
    // such as 100 - 500 would wrap to a huge number.
    for (const Case& c : {Case{100, 300, 0.2f}, Case{100, 100, 0.0f}, Case{10, 0, 0.0f}, Case{500, 100, 0.0f}})
        EXPECT_FLOAT_EQ(WWW::GetETA(c.size, c.estimated, future), c.expected) << c.size << " of " << c.estimated;
    EXPECT_TRUE(std::isinf(WWW::GetETA(0, 300, future)));
    EXPECT_TRUE(std::isinf(WWW::GetETA(0, 0, future))) << "nothing received is no rate, not no number";
}

TEST(WWWReferences, TheLastReleaseDeletesTheDownload)
{
    bool deleted = false;
    MemoryWWW* www = new MemoryWWW(&deleted);
    // The count of 2 below shows that a new download already holds one reference, so two releases
    // are needed to delete it.
    www->Retain();
    EXPECT_EQ(www->GetRefCount(), 2);
    www->Release();
    EXPECT_FALSE(deleted);
    // www dangles after this call; only the flag on the stack may still be read.
    www->Release();
    EXPECT_TRUE(deleted);
}

TEST_F(WWWFeedTest, ABodyWithoutTheMagicIsNeverFedHoweverLongItGrows)
{
    MemoryWWW* www = new MemoryWWW();
    for (int chunk = 0; chunk < 5; ++chunk)
    {
        www->Append("not a web stream");
        WWW::FeedWebStream(*www, false);
    }
    WWW::FeedWebStream(*www, true);
    EXPECT_TRUE(www->IsHeaderChecked());
    EXPECT_EQ(www->GetWebStream(), nullptr);
    // The first chunk settles the matter, so the four later chunks and the final call must not
    // parse again.
    EXPECT_EQ(streams.parses, 1);
    EXPECT_TRUE(streams.calls.empty());
    www->Release();
}

TEST_F(WWWFeedTest, AHeaderSplitOverChunksMakesOneStreamFedEveryByteOnce)
{
    MemoryWWW* www = new MemoryWWW();
    www->SetRequestedCRC(77);
    www->SetThreadPriority(1);
    // Too short for a verdict, so no stream may be made yet. The next append completes the 8
    // bytes, and the stream then gets all of them, including these two.
    www->Append("HE");
    WWW::FeedWebStream(*www, false);
    www->Append("AD1234");
    WWW::FeedWebStream(*www, false);
    www->Append("56");
    WWW::FeedWebStream(*www, false);
    // No new bytes and not done, so this call must leave no entry in the list.
    WWW::FeedWebStream(*www, false);
    www->done = true;
    // Nothing new has arrived here either, but the stream must still be told of the end, which
    // takes one empty feed.
    WWW::FeedWebStream(*www, true);
    EXPECT_EQ(streams.calls,
              (Strings{"create - 0 77 1", "feed HEAD1234", "feed 56", "feed  done"}));
    // 8 bytes from the first feed and 2 from the second.
    EXPECT_EQ(www->GetStreamedBytes(), 10u);
    www->Release();
    EXPECT_EQ(streams.calls.back(), "release");
}

TEST_F(WWWFeedTest, ACachedDownloadGivesItsStreamTheURLAndVersion)
{
    MemoryWWW* www = new MemoryWWW();
    www->SetCaching(true, 3);
    www->Append("HEAD5678");
    WWW::FeedWebStream(*www, false);
    ASSERT_FALSE(streams.calls.empty());
    // Without SetCaching the URL is null and the version 0, as the "- 0" in the previous test
    // shows. The last two zeros are the CRC and priority, which this test leaves unset.
    EXPECT_EQ(streams.calls[0], "create http://example.invalid/data.ovana 3 0 0");
    www->Release();
}

TEST(WWWWithoutStreams, NothingIsAWebStreamUntilTheProviderIsInstalled)
{
    EXPECT_FALSE(IsDownloadWebStreamsInstalled());
    MemoryWWW* www = new MemoryWWW();
    www->Append("OvanaRaw");
    WWW::FeedWebStream(*www, true);
    // The header counts as checked even though no provider could look at it, and no stream
    // results.
    EXPECT_TRUE(www->IsHeaderChecked());
    EXPECT_EQ(www->GetWebStream(), nullptr);
    www->Release();
}

// The download delegate on the connection layer: status and headers, the
// growing body and its estimate, failure and out of memory, user and
// password from the URL, challenges, and the web stream fed from the body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DataTools/WebContainerWriter/WebContainerWriter.h"
#include "PlatformDependent/CommonWebPlugin/DownloadStreamProvider.h"
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/OvanaWebStream.h"
#include "PlatformDependent/Linux/ConnectionWWW.h"
#include "Runtime/Utilities/PlatformClock.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The fixture plays the network's part by hand: a test calls the connection's Deliver methods in
// the order it wants and then reads what the delegate made of them. That makes odd orders easy to
// stage, such as data after a refused status or a second challenge, with no server involved.
class ConnectionTest : public ::testing::Test
{
protected:
    ConnectionTest() : www(new ConnectionWWW("http://example.invalid/body", GetTimeSinceStartup())) {}
    ~ConnectionTest() override { www->Release(); }

    ConnectionDelegate& delegate() { return www->GetDelegate(); }
    URLConnection& connection() { return www->GetConnection(); }

    void Deliver(const std::vector<std::uint8_t>& bytes) { connection().DeliverData(bytes.data(), bytes.size()); }
    // The vector's size constructor is explicit, so a call such as Deliver(64) can only choose
    // this overload and sends 64 filler bytes.
    void Deliver(std::size_t size) { Deliver(std::vector<std::uint8_t>(size, 'x')); }

    // A length of -1 says that the length is unknown, which the delegate turns into an estimate of
    // 0. The response counts as HTTP unless a test clears isHTTP.
    static URLResponse Status(int status, std::int64_t length = -1)
    {
        URLResponse response;
        response.statusCode = status;
        response.expectedContentLength = length;
        return response;
    }

    ConnectionWWW* www;
    LogCapture log;
};

// Stands in for the delegate's reallocation function. Returning null, as realloc does when it
// fails, leaves the old block alone, so the bytes received earlier are still there.
void* FailingReallocate(void*, std::size_t)
{
    return nullptr;
}
} // namespace

// ---- Status, headers and the estimate --------------------------------------------------------
TEST_F(ConnectionTest, AnOKResponseWithoutALengthEstimatesNothingAndThenNoTimeLeft)
{
    URLResponse response = Status(200);
    response.headers = {{"Content-Type", "text/plain"}, {"Server", "test"}};
    connection().DeliverResponse(response);
    // Each header becomes one "name: value" line closed by a newline, in the order of the
    // response.
    EXPECT_EQ(delegate().header, "Content-Type: text/plain\nServer: test\n");
    EXPECT_EQ(delegate().estimated_size, 0u);
    EXPECT_TRUE(delegate().uploadFinished);
    EXPECT_EQ(delegate().error, nullptr);
    Deliver(64);
    // With no length there is nothing to measure the 64 bytes against, so the time left is 0 and
    // not a guess.
    EXPECT_EQ(delegate().eta, 0.0);
    // Data alone does not complete a download of unknown length; it is done when the finish is
    // delivered.
    EXPECT_FALSE(www->IsDone());
    connection().DeliverFinish();
    EXPECT_TRUE(www->IsDone());
    EXPECT_EQ(delegate().size, 64u);
}

TEST_F(ConnectionTest, AStatusOtherThanOKEndsTheTransferWithTheCodeAndItsReason)
{
    // The length of 500 is given so that a delegate which went on in spite of the status would
    // have a body to expect.
    connection().DeliverResponse(Status(304, 500));
    ASSERT_NE(delegate().error, nullptr);
    EXPECT_STREQ(delegate().error, "304 not modified");
    EXPECT_TRUE(connection().IsCancelled());
    EXPECT_TRUE(www->IsDone());
    // These 40 bytes arrive after the cancel. Size stays 0 and data stays null, so no buffer was
    // even allocated for them.
    Deliver(40);
    EXPECT_EQ(delegate().size, 0u) << "the body is not read";
    EXPECT_EQ(delegate().data, nullptr);
}

TEST_F(ConnectionTest, AResponseThatIsNotHTTPHasNoStatusToCheck)
{
    // Status 0 would read "server error" if it were looked up, so the null error below shows that
    // the check was skipped. The headers are skipped too, but the length still serves as the
    // estimate.
    URLResponse response = Status(0, 10);
    response.isHTTP = false;
    response.headers = {{"Ignored", "yes"}};
    connection().DeliverResponse(response);
    EXPECT_EQ(delegate().error, nullptr);
    EXPECT_EQ(delegate().header, "");
    EXPECT_EQ(delegate().estimated_size, 10u);
}

TEST(ConnectionReasons, EveryStatusHasAReasonText)
{
    struct Case
    {
        int status;
        const char* text;
    };
    // The first three codes have a text of their own. 299 and 499 have none and take the text of
    // their hundred, while 0 and 999 lie outside the known hundreds and fall back to "server
    // error".
    for (const Case& c : {Case{304, "not modified"}, Case{404, "not found"}, Case{500, "internal server error"},
                          Case{299, "success"}, Case{499, "client error"}, Case{0, "server error"},
                          Case{999, "server error"}})
        EXPECT_STREQ(LocalizedStringForStatusCode(c.status), c.text) << c.status;
}

// ---- The growing body --------------------------------------------------------------------------------
TEST_F(ConnectionTest, TheBufferGrowsToTheHintOrByHalfAgainPlusTheChunk)
{
    struct Case
    {
        std::int64_t expectedLength;
        std::vector<std::size_t> chunks;
        std::vector<std::uint32_t> capacities;
    };
    // A full buffer grows to one and a half times its capacity plus the chunk, rounded down: 10
    // bytes give 10, then 15 + 20 = 35, then 52 + 40 = 92. A length of 100 is allocated at once
    // and lasts for 70 bytes; the next 50 need 120, so it becomes 150 + 50 = 200. A first chunk of
    // 150 is larger than the hint and gets exactly 150.
    const Case cases[] = {
        {-1, {10, 20, 40}, {10, 35, 92}},
        {100, {10, 20, 40, 50}, {100, 100, 100, 200}},
        {100, {150}, {150}},
    };
    for (const Case& c : cases)
    {
        ConnectionWWW* download = new ConnectionWWW("http://example.invalid/x", 0.0);
        download->GetConnection().DeliverResponse(Status(200, c.expectedLength));
        std::vector<std::uint32_t> capacities;
        std::vector<std::uint8_t> expected;
        for (std::size_t n : c.chunks)
        {
            // Each chunk is filled with its own length as the byte value, so a chunk that was
            // lost, moved or overwritten while the buffer grew shows up in the comparison below.
            const std::vector<std::uint8_t> chunk(n, static_cast<std::uint8_t>(n));
            download->GetConnection().DeliverData(chunk.data(), chunk.size());
            capacities.push_back(download->GetDelegate().alloc_size);
            expected.insert(expected.end(), chunk.begin(), chunk.end());
        }
        EXPECT_EQ(capacities, c.capacities) << c.expectedLength;
        // This has to stop the test on a mismatch, because the comparison after it reads
        // expected.size() bytes from the download's buffer.
        ASSERT_EQ(download->GetPartialSize(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), download->GetPartialData()));
        download->Release();
    }
}

TEST_F(ConnectionTest, OutOfMemoryEndsTheTransferWithTheReasonSoItsWaiterResumes)
{
    connection().DeliverResponse(Status(200));
    // Without a length the capacity is now exactly 10, so the next chunk must grow the buffer and
    // reach the failing function. A roomier buffer would hide the failure.
    Deliver(10);
    delegate().SetReallocate(&FailingReallocate);
    Deliver(20);
    EXPECT_TRUE(log.Contains("WWW: out of memory"));
    ASSERT_NE(delegate().error, nullptr);
    EXPECT_STREQ(delegate().error, "WWW: out of memory");
    // No finish was delivered. Running out of memory has to mark the download done by itself, or
    // code waiting for it would wait forever.
    EXPECT_TRUE(www->IsDone());
    EXPECT_TRUE(connection().IsCancelled());
    EXPECT_EQ(delegate().size, 10u);
}

TEST_F(ConnectionTest, AChunkAfterAnAbortCancelsAndAChunkWithoutADownloadToo)
{
    connection().DeliverResponse(Status(200));
    // The flag is set directly, as if the download had been given up between two chunks. The chunk
    // that notices it is still stored, hence the size of 5, and then the connection is cancelled.
    delegate().aborted = true;
    Deliver(5);
    EXPECT_TRUE(connection().IsCancelled());
    EXPECT_EQ(delegate().size, 5u);

    // A delegate with no download behind it has nobody to collect for: the byte is dropped and the
    // connection cancelled.
    ConnectionDelegate orphan(nullptr, 0.0);
    URLConnection orphanConnection(orphan);
    const std::uint8_t byte = 1;
    orphanConnection.DeliverData(&byte, 1);
    EXPECT_TRUE(orphanConnection.IsCancelled());
    EXPECT_EQ(orphan.size, 0u);
    // Called on the delegate directly, with a null pointer and a length of 3; the size must not
    // follow the length.
    orphan.DidReceiveData(orphanConnection, nullptr, 3);
    EXPECT_EQ(orphan.size, 0u);
}

TEST_F(ConnectionTest, FailureTakesTheDescriptionAndUploadProgressIsAFraction)
{
    // The arguments are the bytes sent now, the bytes sent so far and the expected total, so the
    // progress is 50 / 200 = 0.25. In the next call 60 / -1 would be negative, which is why an
    // unknown total is not divided by.
    connection().DeliverBodySent(50, 50, 200);
    EXPECT_FLOAT_EQ(delegate().uploadProgress, 0.25f);
    connection().DeliverBodySent(10, 60, -1);
    EXPECT_FLOAT_EQ(delegate().uploadProgress, 0.25f) << "an unknown size keeps the last fraction";
    connection().DeliverFailure("The network connection was lost.");
    EXPECT_STREQ(delegate().error, "The network connection was lost.");
    EXPECT_TRUE(www->IsDone());
}

// ---- User and password -------------------------------------------------------------------------------
TEST(ConnectionCredentials, UserAndPasswordComeOnlyFromBeforeTheAt)
{
    struct Case
    {
        const char* url;
        const char* user;
        const char* passwd;
    };
    // User and password must stand before an '@' that comes ahead of the first '/' of the path;
    // the scheme may be absent. A user without a colon leaves the password untouched, and an empty
    // user leaves both fields as they were.
    const Case cases[] = {
        {"http://u:p@h/x", "u", "p"},
        {"u:p@h/x", "u", "p"},
        {"http://user@h/x", "user", "kept"},
        // Without an '@' the host and port are no user and password.
        {"http://h:8080/x", "kept", "kept"},
        {"http://h/x@y", "kept", "kept"},
        {"http://:p@h", "kept", "kept"},
    };
    for (const Case& c : cases)
    {
        ConnectionDelegate delegate(nullptr, 0.0);
        // Both fields start with a marker, so that a field the parser left alone can be told from
        // one it set to an empty text.
        std::strcpy(delegate.user, "kept");
        std::strcpy(delegate.passwd, "kept");
        delegate.ParseUserAndPassword(c.url);
        EXPECT_STREQ(delegate.user, c.user) << c.url;
        EXPECT_STREQ(delegate.passwd, c.passwd) << c.url;
    }
}

TEST(ConnectionCredentials, AUserLongerThanTheFieldIsCut)
{
    ConnectionDelegate delegate(nullptr, 0.0);
    // The user of 300 letters is cut to 255, which leaves room for the terminator in 256 bytes.
    // The password after such a user is not taken and stays empty.
    const std::string url = "http://" + std::string(300, 'a') + ":p@h";
    delegate.ParseUserAndPassword(url.c_str());
    EXPECT_EQ(std::strlen(delegate.user), 255u);
    EXPECT_STREQ(delegate.passwd, "");
}

// ---- Challenges ----------------------------------------------------------------------------------------
TEST_F(ConnectionTest, ATrustThatPassesIsAnsweredAndOneThatFailsCancelsTheTransfer)
{
    URLAuthenticationChallenge trust;
    trust.method = kURLAuthenticationServerTrust;
    trust.trustPasses = true;
    connection().DeliverChallenge(trust);
    ASSERT_EQ(connection().GetSentCredentials().size(), 1u);
    EXPECT_TRUE(connection().GetSentCredentials()[0].forServerTrust);
    EXPECT_FALSE(www->IsDone());

    // The same challenge is sent again with a failing trust. The count of credentials stays at 1,
    // so nothing was answered, and the transfer ends with an error instead of waiting for a reply.
    trust.trustPasses = false;
    connection().DeliverChallenge(trust);
    EXPECT_EQ(connection().GetSentCredentials().size(), 1u);
    EXPECT_TRUE(www->IsDone());
    EXPECT_STREQ(delegate().error, kURLTrustFailedText);
}

TEST_F(ConnectionTest, CredentialsAreSentOnceAndARepeatedChallengeIsCancelled)
{
    // The credentials come from the delegate's own fields, so the URL has to be parsed before the
    // challenge arrives.
    delegate().ParseUserAndPassword("http://u:p@h/x");
    URLAuthenticationChallenge basic;
    connection().DeliverChallenge(basic);
    ASSERT_EQ(connection().GetSentCredentials().size(), 1u);
    EXPECT_EQ(connection().GetSentCredentials()[0].user, "u");
    EXPECT_EQ(connection().GetSentCredentials()[0].password, "p");
    EXPECT_FALSE(connection().GetSentCredentials()[0].forServerTrust);

    // A second challenge means that the server refused the first answer. Sending the same pair
    // again could go round without end, so the transfer is cancelled with an error.
    connection().DeliverChallenge(basic);
    EXPECT_EQ(connection().GetSentCredentials().size(), 1u) << "refused credentials are not sent again";
    EXPECT_TRUE(www->IsDone());
    EXPECT_STREQ(delegate().error, kURLAuthenticationCancelledText);
}

// ---- The web stream ------------------------------------------------------------------------------------------
class ConnectionStreamTest : public ConnectionTest
{
protected:
    // The provider is registered by pointer. TearDown clears it before the member is destroyed, so
    // that no download finds a provider that is gone.
    void SetUp() override { SetDownloadWebStreams(&streams); }
    void TearDown() override { SetDownloadWebStreams(nullptr); }

    static void WaitUntilDone(OvanaWebStream& stream)
    {
        // Polls for 400 rounds of 0.01 seconds, about four seconds at most. A timeout is not
        // reported here, so the caller has to check IsFinished itself.
        for (int i = 0; i < 400 && !stream.IsFinished() && !stream.HasError(); ++i)
            WebPluginPlatform::SleepSeconds(0.01);
    }

    DownloadStreamProvider streams;
};

TEST_F(ConnectionStreamTest, ABodyWithoutAWebStreamMagicIsNeverFed)
{
    connection().DeliverResponse(Status(200));
    for (int chunk = 0; chunk < 20; ++chunk)
        Deliver(std::vector<std::uint8_t>(1000, 'O'));
    connection().DeliverFinish();
    // The header being checked shows that the body was looked at and turned down. Without this
    // line, a delegate that never looked would pass as well.
    EXPECT_TRUE(www->IsHeaderChecked());
    EXPECT_EQ(www->GetWebStream(), nullptr);
    EXPECT_EQ(OvanaWebStream::GetLiveStreamCount(), 0);
}

TEST_F(ConnectionStreamTest, AContainerSplitOverChunksReachesTheStreamWhole)
{
    const std::vector<ContainedFile> files = {{"mainData", MakePatternBytes(5000, 3)},
                                              {"level0", MakePatternBytes(70000, 4)}};
    for (bool compressed : {false, true})
    {
        ConnectionWWW* download = new ConnectionWWW("http://example.invalid/game.ovana", GetTimeSinceStartup());
        WebContainerOptions options;
        options.compressed = compressed;
        const Bytes container = MakeWebContainer(files, options);
        // The CRC is computed from the files and not from the container, so the same value holds
        // for both the plain and the compressed form.
        download->SetRequestedCRC(ContainerCRC(files));
        download->GetConnection().DeliverResponse(Status(200, static_cast<std::int64_t>(container.size())));
        // The first piece ends inside the header.
        std::size_t at = 0;
        // The first 4118 bytes go out in uneven pieces, so the delegate has to hold on to early
        // bytes until it can recognise the container.
        for (std::size_t piece : {std::size_t(5), std::size_t(20), std::size_t(4093)})
        {
            download->GetConnection().DeliverData(container.data() + at, piece);
            at += piece;
        }
        while (at < container.size())
        {
            // Later pieces are 9001 bytes, and the last one is whatever remains.
            const std::size_t piece = std::min<std::size_t>(9001, container.size() - at);
            download->GetConnection().DeliverData(container.data() + at, piece);
            at += piece;
        }
        download->GetConnection().DeliverFinish();
        OvanaWebStream* stream = download->GetWebStream();
        ASSERT_NE(stream, nullptr) << compressed;
        WaitUntilDone(*stream);
        EXPECT_FALSE(stream->HasError()) << stream->GetError();
        EXPECT_TRUE(stream->IsFinished());
        EXPECT_EQ(stream->GetHeader().compressed, compressed);
        ASSERT_NE(stream->GetFileStream(), nullptr);
        EXPECT_EQ(stream->GetFileStream()->GetProcessedSize(), stream->GetFileStream()->GetTotalSize());
        // Equal to the whole container, so the bytes held back during the header check were passed
        // on too, and none of them twice.
        EXPECT_EQ(download->GetStreamedBytes(), container.size());
        download->Release();
        // Releasing the download must take its stream along; a stream left over from the plain
        // round would already fail the count here.
        EXPECT_EQ(OvanaWebStream::GetLiveStreamCount(), 0);
    }
}

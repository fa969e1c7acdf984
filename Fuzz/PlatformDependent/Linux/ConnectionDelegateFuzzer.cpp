// A scripted connection delivering any statuses, headers, chunks, failures
// and challenges to a download's delegate, whose web stream headers are read
// by the engine's parser: nothing read past the data, the body is exactly
// the chunks taken, never past its capacity, a stream is fed exactly the
// body, an error always ends the transfer and nothing arrives after the end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Fuzz/PlatformDependent/Linux/ConnectionScript.h"
#include "PlatformDependent/CommonWebPlugin/OvanaWebStream.h"
#include "PlatformDependent/Linux/ConnectionWWW.h"
#include "Runtime/Network/DownloadWebStreams.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The engine's header parser; the "stream" only keeps what it is fed.
class FedBytes : public DownloadWebStreams
{
public:
    // Only the parse result matters here; the header filled in is thrown away. The cast relies on
    // both result enums using the same numbers.
    DownloadHeaderResult ParseHeader(const std::uint8_t* begin, const std::uint8_t* end) override
    {
        WebStreamHeader header;
        return static_cast<DownloadHeaderResult>(OvanaWebStream::ParseHeader(header, begin, end));
    }
    OvanaWebStream* CreateStream(const char*, std::int32_t, std::uint32_t, int) override
    {
        ++created;
        // The returned pointer is just a non-null token made from the address of fed. No real
        // stream stands behind it, so it must not be dereferenced; FeedStream and ReleaseStream
        // ignore it.
        return reinterpret_cast<OvanaWebStream*>(&fed);
    }
    void FeedStream(OvanaWebStream&, const std::uint8_t* data, std::uint32_t size, bool done) override
    {
        if (size > 0 && data == nullptr)
            std::abort();
        fed.insert(fed.end(), data, data + size);
        // Once set, the flag stays set, even if a later feed passes done as false.
        finished = finished || done;
    }
    void ReleaseStream(OvanaWebStream*) override { ++released; }

    std::vector<std::uint8_t> fed;
    int created = 0;
    int released = 0;
    bool finished = false;
};

// Turns the input into operations and their arguments. Once the bytes run out, numbers read as 0
// and texts come back short or empty, so an operation cut off in the middle still runs.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Left(size) {}
    bool More() const { return m_Left > 0; }
    std::uint32_t Byte()
    {
        if (m_Left == 0)
            return 0;
        --m_Left;
        return *m_Data++;
    }
    std::uint32_t Word16() { return Byte() << 8 | Byte(); }
    std::uint32_t Word32() { return Word16() << 16 | Word16(); }
    std::string Text(std::size_t length)
    {
        // The length is cut to what is left: asking for 10 with 3 bytes left returns 3.
        const std::size_t size = length < m_Left ? length : m_Left;
        std::string text(reinterpret_cast<const char*>(m_Data), size);
        m_Data += size;
        m_Left -= size;
        return text;
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Left;
};

FILE* gQuiet = nullptr;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ConnectionScript;
    if (gQuiet == nullptr)
    {
        gQuiet = std::fopen("/dev/null", "w");
        SetConsoleStream(gQuiet);
    }
    FedBytes streams;
    // Installed before the connection exists and removed only after its release, because streams
    // lives on this stack frame and is called through the global pointer.
    SetDownloadWebStreams(&streams);
    ConnectionWWW* www = new ConnectionWWW("http://example.invalid/body", 0.0);
    ConnectionDelegate& delegate = www->GetDelegate();
    URLConnection& connection = www->GetConnection();
    // The expected body, built up independently of the delegate's buffer and compared with it at
    // the end.
    std::vector<std::uint8_t> taken;
    Reader reader(data, size);
    while (reader.More())
    {
        // State from before the operation, for the check that an ended connection takes no more
        // data.
        const bool endedBefore = connection.HasEnded();
        const std::uint32_t sizeBefore = delegate.size;
        // Each pass uses up at least this one byte, so the loop ends.
        switch (reader.Byte() % kOperationCount)
        {
        case kResponse:
        {
            URLResponse response;
            response.statusCode = static_cast<int>(reader.Word16());
            const std::uint32_t flags = reader.Byte();
            response.isHTTP = (flags & 1) != 0;
            // The length, below 1048576, is read even when bit 1 of the flags replaces it with -1,
            // so that the flag does not shift the bytes that follow. Nothing ties it to the chunks
            // delivered later.
            const std::uint32_t length = reader.Word32() % (1u << 20);
            response.expectedContentLength = (flags & 2) != 0 ? -1 : std::int64_t(length);
            const std::uint32_t count = reader.Byte() % 4;
            for (std::uint32_t i = 0; i < count; ++i)
            {
                std::string name = reader.Text(reader.Byte() % 16);
                std::string value = reader.Text(reader.Byte() % 16);
                response.headers.emplace_back(name, value);
            }
            connection.DeliverResponse(response);
            break;
        }
        case kChunk:
        {
            const std::string chunk = reader.Text(reader.Word16() % 8192);
            // Taken before the delivery, since delivering may itself end the connection. A chunk
            // is then recorded whole if the body grew at all; had the delegate kept only part of
            // it, the size comparison after the loop would fail.
            const bool accepted = !connection.HasEnded();
            connection.DeliverData(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
            if (accepted && delegate.size != sizeBefore)
                taken.insert(taken.end(), chunk.begin(), chunk.end());
            break;
        }
        case kFinish:
            connection.DeliverFinish();
            break;
        case kFailure:
            connection.DeliverFailure(reader.Text(reader.Byte() % 32));
            break;
        case kChallenge:
        {
            URLAuthenticationChallenge challenge;
            challenge.method = static_cast<URLAuthenticationMethod>(reader.Byte() % 3);
            challenge.trustPasses = (reader.Byte() & 1) != 0;
            connection.DeliverChallenge(challenge);
            break;
        }
        case kBodySent:
        {
            const std::int64_t written = reader.Word16();
            // The last argument is 1 to 65536, never zero, and may be smaller than the amount
            // written.
            connection.DeliverBodySent(written, written, std::int64_t(reader.Word16()) + 1);
            break;
        }
        case kAbort:
            // Only the flag is set; the delegate is not called, so any effect comes with a later
            // operation.
            delegate.aborted = true;
            break;
        case kURL:
        {
            // At most 255 bytes, and c_str() makes a zero byte inside the text end the URL early.
            const std::string url = reader.Text(reader.Byte());
            delegate.ParseUserAndPassword(url.c_str());
            if (std::strlen(delegate.user) > 255 || std::strlen(delegate.passwd) > 255)
                std::abort();
            break;
        }
        }
        // These three rules are checked after every operation, so a failure points at the step
        // that broke them.
        if (endedBefore && delegate.size != sizeBefore)
            std::abort();
        if (delegate.error != nullptr && !delegate.finished)
            std::abort();
        if (delegate.size > delegate.alloc_size)
            std::abort();
    }
    // Sizes are compared first, which keeps memcmp inside taken; an empty body skips it, so its
    // data pointer is not used.
    if (taken.size() != delegate.size || (delegate.size > 0 && std::memcmp(taken.data(), delegate.data, delegate.size) != 0))
        std::abort();
    // At most one stream may be created per transfer, and it must have been fed the body from its
    // first byte. The size test again comes before memcmp and bounds it.
    if (streams.created > 1 || (streams.created == 1 && streams.fed.size() != delegate.size) ||
        (streams.created == 1 && std::memcmp(streams.fed.data(), delegate.data, streams.fed.size()) != 0))
        std::abort();
    www->Release();
    // Meaningful only after Release: by then a stream that was created must have been given back
    // exactly once.
    if (streams.released != streams.created)
        std::abort();
    SetDownloadWebStreams(nullptr);
    return 0;
}

// A download's body through its delegate and web-stream feeding (two copies:
// into the body, into the stream), against one plain copy of the same bytes; a 1000-host list reply taken by the
// master-server client, against reading its table alone.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Fuzz/Network/MasterServerPacketSupport.h"
#include "PlatformDependent/Linux/ConnectionWWW.h"
#include "Runtime/Network/DownloadWebStreams.h"

namespace
{
const std::size_t kBodySize = 10 * 1024 * 1024;
const std::size_t kChunkSize = 16 * 1024;

// Takes every body as a stream and copies what it is fed, as the stream's
// chunk queue does.
class CopyingStreams : public DownloadWebStreams
{
public:
    CopyingStreams() : sink(kBodySize) {}
    DownloadHeaderResult ParseHeader(const std::uint8_t*, const std::uint8_t*) override
    {
        return kDownloadHeaderComplete;
    }
    OvanaWebStream* CreateStream(const char*, std::int32_t, std::uint32_t, int) override
    {
        at = 0;
        return reinterpret_cast<OvanaWebStream*>(this);
    }
    void FeedStream(OvanaWebStream&, const std::uint8_t* data, std::uint32_t size, bool) override
    {
        std::memcpy(sink.data() + at, data, size);
        at += size;
    }
    void ReleaseStream(OvanaWebStream*) override {}

    std::vector<std::uint8_t> sink;
    std::size_t at = 0;
};

void FeedWebStreamOfTenMegabytes(benchmark::State& state)
{
    static CopyingStreams streams;
    SetDownloadWebStreams(&streams);
    const std::vector<std::uint8_t> body(kBodySize, 0x5a);
    // Written 64 bytes off the source's page offset: two buffers at the same
    // offset copy several times slower (their addresses alias), which would
    // make the floor no floor.
    std::vector<std::uint8_t> copy(kBodySize + 64);
    URLResponse response;
    response.expectedContentLength = static_cast<std::int64_t>(kBodySize);
    auto ours = [&] {
        ConnectionWWW* www = new ConnectionWWW("http://example.invalid/body", 0.0);
        www->GetConnection().DeliverResponse(response);
        for (std::size_t at = 0; at < kBodySize; at += kChunkSize)
            www->GetConnection().DeliverData(body.data() + at, kChunkSize);
        www->GetConnection().DeliverFinish();
        benchmark::DoNotOptimize(www->GetPartialData());
        www->Release();
    };
    auto reference = [&] {
        for (std::size_t at = 0; at < kBodySize; at += kChunkSize)
            std::memcpy(copy.data() + 64 + at, body.data() + at, kChunkSize);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    };
    benchmark_support::CompareWithReference(state, ours, reference, static_cast<double>(kBodySize), 7);
    SetDownloadWebStreams(nullptr);
}
BENCHMARK(FeedWebStreamOfTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(14);

void ProcessPacketOfAThousandHosts(benchmark::State& state)
{
    static bool started = false;
    if (!started)
    {
        StartMasterServerObjectModel();
        started = true;
    }
    static MasterServerInterface& client = NewMasterServerInterface();
    NetworkPacket packet;
    packet.data = HostListReply(1000);
    auto ours = [&] {
        client.ProcessPacket(packet);
        benchmark::DoNotOptimize(client.GetHostList().data());
    };
    auto reference = [&] {
        DatabaseTable table;
        ReadDatabaseTable(packet.data.data() + 1, packet.data.size() - 1, table);
        benchmark::DoNotOptimize(table.rows.data());
    };
    benchmark_support::CompareWithReference(state, ours, reference, 1000.0);
    if (client.GetHostList().size() != 1000)
        state.SkipWithError("the host list lost rows");
}
BENCHMARK(ProcessPacketOfAThousandHosts)->Unit(benchmark::kMicrosecond);
} // namespace

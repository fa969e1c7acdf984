// Any bytes as a packet from the master server, taken by the client with no
// network manager (a querying client) on the absent peer: nothing read past
// the packet, and every host it keeps has the queried game type and no more
// addresses than the packet has 16-byte slots, each of 1 to 16 characters.
#include <cstdint>
#include <cstdlib>

#include "Fuzz/Network/MasterServerPacketSupport.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
MasterServerInterface* gClient = nullptr;
FILE* gQuiet = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (gClient == nullptr)
    {
        StartMasterServerObjectModel();
        gClient = &NewMasterServerInterface();
        gQuiet = std::fopen("/dev/null", "w");
        SetConsoleStream(gQuiet);
    }
    NetworkPacket packet;
    packet.sender = {0x0a000001u, kDefaultMasterServerPort};
    packet.data.assign(data, data + size);
    gClient->ResetNetworkState();
    gClient->QueryHostList("fuzz");
    gClient->ProcessPacket(packet);
    for (const HostData& host : gClient->GetHostList())
    {
        if (host.gameType != "fuzz" || host.IP.size() > size / 16)
            std::abort();
        for (const std::string& address : host.IP)
            if (address.empty() || address.size() > 16)
                std::abort();
    }
    gClient->NetworkUpdate();
    return 0;
}

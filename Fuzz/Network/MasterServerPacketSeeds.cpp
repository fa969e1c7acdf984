// Seeds for the master-server packet fuzzer: host list replies, the fixed
// packets and a redirect, as the master server sends them.
#include <cstdio>
#include <string>
#include <vector>

#include "Fuzz/Network/MasterServerPacketSupport.h"
#include "Fuzz/FuzzSeedFile.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    std::vector<std::vector<std::uint8_t>> seeds = {
        HostListReply(0),
        HostListReply(1),
        HostListReply(5),
        {kIDMasterServerIdentifier, 0, 0, 0, 42},
        {kIDMasterServerMessage, 0, 0, 0, 5, 'h', 'e', 'l', 'l', 'o'},
        {kIDMasterServerRedirect, 0xf5, 0xfe, 0xfd, 0xfc, 0x04, 0xd2, 0xf5, 0xf6, 0xf6, 0xf6, 0xc3, 0x55},
        {kIDConnectionRequestAccepted},
        {kIDConnectionLost},
    };
    for (std::size_t i = 0; i < seeds.size(); ++i)
    {
        if (!WriteSeedFile(std::string(argv[1]) + "/seed" + std::to_string(i), seeds[i]))
            return 1;
    }
    return 0;
}

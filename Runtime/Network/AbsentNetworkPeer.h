#pragma once
// The peer of a player without networking (Linux): it never starts, every
// connect fails at once and nothing is ever received, so the master-server
// client reports its failures (events -2 and -5) and an idle manager costs
// nothing per frame.

#include "Runtime/Network/NetworkPeer.h"

class AbsentNetworkPeer : public NetworkPeer
{
public:
    bool Startup(int, int, std::uint16_t, int) override { return false; }
    bool Connect(const NetworkAddress&, const char*, int, int) override { return false; }
    void CloseConnection(const NetworkAddress&) override {}
    void Shutdown(int) override {}
    bool IsActive() const override { return false; }
    bool IsConnected(const NetworkAddress&) const override { return false; }
    bool HasRoomForConnections() const override { return true; }
    NetworkPacket* Receive() override { return nullptr; }
    void DeallocatePacket(NetworkPacket*) override {}
    bool Send(const std::uint8_t*, std::size_t, NetworkPacketPriority, NetworkPacketReliability, int,
              const NetworkAddress&) override
    {
        return false;
    }
};

/*
 * Lets a test play the network by hand: some public fields hold the answers to give, others keep
 * what was asked. Code under test reaches the doubles through the NetworkPeer, NetworkingKit and
 * NetworkManagerOperations interfaces, while the test reads and writes the same objects directly.
 * The kit allocates its peers and lists them, whereas the network manager holds a peer of its own
 * by value, outside that list. Only packet ownership is private to the peer.
 */
#pragma once
// A networking kit moved by hand for the master-server tests, fuzzers and
// benchmarks: scripted peers that record what they are asked and deliver
// queued packets, a clock set by the test, fixed interfaces; and a network
// manager double for slot 15.
//
// Sections: the peer; the kit; the network manager.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Network/NetworkManagerOperations.h"
#include "Runtime/Network/NetworkingKit.h"

// ---- The peer -------------------------------------------------------------------------------
struct SentPacket
{
    // Send fills this struct by position, so the members must keep their order.
    std::vector<std::uint8_t> data;
    NetworkPacketPriority priority;
    NetworkPacketReliability reliability;
    int channel;
    NetworkAddress to;
};

class ScriptedNetworkPeer : public NetworkPeer
{
public:
    bool Startup(int maxConnections, int threadSleepMilliseconds, std::uint16_t port, int threadPriority) override;
    bool Connect(const NetworkAddress& address, const char* password, int attempts,
                 int attemptIntervalMilliseconds) override;
    void CloseConnection(const NetworkAddress& address) override;
    void Shutdown(int waitMilliseconds) override;
    bool IsActive() const override;
    bool IsConnected(const NetworkAddress& address) const override;
    // Answers the flag alone; the size of connected plays no part.
    bool HasRoomForConnections() const override { return roomForConnections; }
    NetworkPacket* Receive() override;
    void DeallocatePacket(NetworkPacket* packet) override;
    bool Send(const std::uint8_t* data, std::size_t size, NetworkPacketPriority priority,
              NetworkPacketReliability reliability, int channel, const NetworkAddress& to) override;

    // A packet the next Receive hands out.
    void Queue(const NetworkAddress& sender, const std::vector<std::uint8_t>& data);

    // What it answers.
    bool startupSucceeds = true;
    bool connectSucceeds = true;
    bool roomForConnections = true;
    // Set by a successful Startup and cleared by Shutdown. A test may also set it directly to skip
    // the startup.
    bool active = false;
    // Connect does not add to this, even when it succeeds. The test adds an address when the
    // connection should count as established; CloseConnection and Shutdown remove entries.
    std::vector<NetworkAddress> connected;

    // What it was asked, in order.
    std::vector<std::string> calls;
    // Holds refused attempts too, as addresses that can be compared without parsing the text in
    // calls.
    std::vector<NetworkAddress> connects;
    std::vector<SentPacket> sent;
    // IsActive, Receive and DeallocatePacket are counted here instead of being written to calls,
    // so polling does not disturb comparisons with that list.
    int activeQueries = 0;
    int receives = 0;
    int deallocated = 0;

private:
    // First in, first out: Queue adds at the back and Receive takes from the front.
    std::deque<std::unique_ptr<NetworkPacket>> m_Incoming;
    // Packets given to the caller and not yet deallocated. Any left over are freed with the peer.
    std::vector<std::unique_ptr<NetworkPacket>> m_Handed;
};

// ---- The kit ----------------------------------------------------------------------------------
class ScriptedNetworkingKit : public NetworkingKit
{
public:
    ScriptedNetworkingKit() = default;
    // Peers nobody gave back go with the kit.
    ~ScriptedNetworkingKit() override;
    // A copy would hold the same raw peer pointers, and both kits would delete them.
    ScriptedNetworkingKit(const ScriptedNetworkingKit&) = delete;
    ScriptedNetworkingKit& operator=(const ScriptedNetworkingKit&) = delete;

    NetworkPeer* CreatePeer() override;
    void DestroyPeer(NetworkPeer* peer) override;
    bool LookupHostName(const std::string& hostName, std::uint32_t& binaryAddress) override;
    bool ListInterfaces(std::vector<NetworkInterfaceEntry>& list) override;
    double GetSystemTime() override { return now; }

    // The last peer made.
    ScriptedNetworkPeer& LastPeer() { return *peers.back(); }

    // Time stands still until the test changes this: adding 5 makes GetSystemTime answer 1005.
    double now = 1000.0;
    bool lookupSucceeds = true;
    std::uint32_t lookupAddress = 0x0a000001u; // 10.0.0.1
    std::vector<std::string> lookups;
    bool interfacesReadable = true;
    std::vector<NetworkInterfaceEntry> interfaces = {{"lo", true, true, "127.0.0.1"}, {"eth0", true, true, "192.0.2.7"}};
    // Owning pointers in order of creation. LastPeer needs at least one entry, and once the newest
    // peer is destroyed it returns the one made before it.
    std::vector<ScriptedNetworkPeer*> peers;
    // Counts peers given back through DestroyPeer, not those deleted by the kit's destructor.
    int destroyed = 0;
};

// ---- The network manager ------------------------------------------------------------------------
class TestNetworkManager : public GlobalGameManager, public NetworkManagerOperations
{
public:
    TestNetworkManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    // Must equal kTestNetworkManagerID. That constant is declared in a header which includes this
    // one, so it cannot be named here.
    int GetClassIDVirtual() const override { return kFirstTestClassID + 1; }

    bool IsServer() override { return server; }
    // The peer is part of the manager and lives exactly as long. It is not in a kit's list, so
    // DestroyPeer would ignore it.
    NetworkPeer* GetPeer() override { return &peer; }
    int GetPort() override { return port; }
    int GetConnectionCount() override { return connections; }
    int GetMaxConnections() override { return maxConnections; }
    bool HasIncomingPassword() override { return password; }
    bool GetUseNat() override { return nat; }
    int GetDebugLevel() override { return debugLevel; }
    void SetOldMasterServerAddress(const NetworkAddress& address) override { oldMasterServer = address; }
    void SetFacilitatorAddress(const NetworkAddress& address) override { facilitator = address; }

    ScriptedNetworkPeer peer;
    bool server = true;
    int port = 25000;
    // Set by the test on its own; it does not follow peer.connected.
    int connections = 0;
    int maxConnections = 8;
    bool password = false;
    bool nat = false;
    int debugLevel = 2;
    NetworkAddress oldMasterServer;
    NetworkAddress facilitator;
};

#pragma once
// NetworkingKit: the networking kit the master-server client runs on (its peer
// factory, its name lookup, the device's interfaces and the system clock).
// Nothing installs a real one on Linux, so the NullNetworkingKit answers
// there: its peers cannot start and their connects fail, and only numeric
// addresses and "localhost" resolve (it never asks a name server). Tests
// install a scripted kit.
//
// Sections: the interface; the Null kit; the installer.

#include <cstdint>
#include <string>
#include <vector>

class NetworkPeer;

// One interface of the device, as the master-server client filters them.
struct NetworkInterfaceEntry
{
    std::string name;
    bool up = false;
    bool ipv4 = false;
    // Dotted text; empty when the address could not be converted.
    std::string addressText;
};

// ---- The interface -------------------------------------------------------------------------
class NetworkingKit
{
public:
    virtual ~NetworkingKit() = default;
    // Never null; the caller gives it back through DestroyPeer.
    virtual NetworkPeer* CreatePeer() = 0;
    virtual void DestroyPeer(NetworkPeer* peer) = 0;
    virtual bool LookupHostName(const std::string& hostName, std::uint32_t& binaryAddress) = 0;
    // False when the interface list cannot be read.
    virtual bool ListInterfaces(std::vector<NetworkInterfaceEntry>& interfaces) = 0;
    // Seconds since 1970.
    virtual double GetSystemTime() = 0;
};

// ---- The Null kit ----------------------------------------------------------------------------
class NullNetworkingKit : public NetworkingKit
{
public:
    NetworkPeer* CreatePeer() override;
    void DestroyPeer(NetworkPeer* peer) override;
    bool LookupHostName(const std::string& hostName, std::uint32_t& binaryAddress) override;
    bool ListInterfaces(std::vector<NetworkInterfaceEntry>& interfaces) override;
    double GetSystemTime() override;
};

// ---- The installer ---------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullNetworkingKit back.
void SetNetworkingKit(NetworkingKit* kit);
NetworkingKit& GetNetworkingKit();
bool IsNetworkingKitInstalled();

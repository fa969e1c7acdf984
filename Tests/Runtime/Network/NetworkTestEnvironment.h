#pragma once
// Shared by the network area's tests: the object model with the area's
// classes, a listener component that records the master-server messages it
// hears, and a fixture with a scripted kit, a master-server client and a
// listening game object.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Network/DatabaseTable.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Tests/Runtime/Network/ScriptedNetworking.h"
#include "Tests/TestSupport/LogCapture.h"

constexpr int kMasterServerListenerID = kFirstTestClassID + 0;
constexpr int kTestNetworkManagerID = kFirstTestClassID + 1;

// "OnMasterServerEvent 3" and the like, in the order heard.
std::vector<std::string>& HeardMasterServerMessages();

class MasterServerFixture
{
public:
    MasterServerFixture();
    ~MasterServerFixture();
    MasterServerFixture(const MasterServerFixture&) = delete;
    MasterServerFixture& operator=(const MasterServerFixture&) = delete;

    // A network manager in slot 15 (destroyed with the fixture).
    TestNetworkManager& AddNetworkManager();
    // The client's own peer.
    ScriptedNetworkPeer& QueryPeer() { return *static_cast<ScriptedNetworkPeer*>(msi->GetPeer()); }

    ScriptedNetworkingKit kit;
    MasterServerInterface* msi = nullptr;
    TestNetworkManager* network = nullptr;
    GameObject* listener = nullptr;
};

// A packet from the master server at 10.0.0.1:23466.
NetworkPacket MasterServerPacket(const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> Big32(std::uint32_t value);
// The 13 columns of the master server's host table (the database's four,
// the host row's eight, the identifier text).
std::vector<DatabaseColumn> HostTableColumns();

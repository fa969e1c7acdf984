#pragma once
// The master-server client (global manager, slot 16): a game server
// registers itself under a game type and keeps its row fresh through the
// network manager's peer; a client asks for the hosts of a game type over a
// peer of its own. Results reach scripts as messages to every game object
// ("OnMasterServerEvent", "OnFailedToConnectToMasterServer",
// "OnDisconnectedFromMasterServer"). Nothing in this player registers or
// queries; the player steps it every frame and shuts it down at quit.
//
// Sections: host data; the manager; registration; queries; the per-frame
// step; packets (MasterServerPackets.cpp); what tests and callers read.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Network/LightweightDatabaseClient.h"
#include "Runtime/Network/NetworkPeer.h"

class NetworkManagerOperations;

constexpr std::uint16_t kDefaultMasterServerPort = 23466;
constexpr int kHostRowCellCount = 8;
constexpr int kMaxInternalAddresses = 10;
constexpr int kInternalAddressSize = 16;

// ---- Host data ---------------------------------------------------------------------------------------
struct HostData
{
    std::int32_t useNat = 0;
    std::string gameType;
    std::string gameName;
    std::int32_t connectedPlayers = 0;
    std::int32_t playerLimit = 0;
    std::vector<std::string> IP;
    std::int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// ---- The manager -------------------------------------------------------------------------------------
class MasterServerInterface : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(MasterServerInterface, kMasterServerInterfaceClassID, GlobalGameManager)
public:
    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    DECLARE_OBJECT_SERIALIZE()

    // ---- Registration ----------------------------------------------------------------------------
    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();

    // ---- Queries ---------------------------------------------------------------------------------------
    void QueryHostList(const std::string& gameType);

    // ---- The per-frame step --------------------------------------------------------------------------
    void NetworkUpdate() override;
    // The quit hook of the player.
    void NetworkShutdown() override { ResetNetworkState(); }
    virtual void ResetNetworkState();

    // ---- Packets -----------------------------------------------------------------------------------------
    void ProcessPacket(const NetworkPacket& packet);

    // ---- What tests and callers read ------------------------------------------------------------------
    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    std::int32_t GetRowID() const { return m_RowID; }
    bool IsRegistered() const { return m_Registered; }
    bool IsConnectingForUpdate() const { return m_ConnectingForUpdate; }
    bool IsConnectingForQuery() const { return m_ConnectingForQuery; }
    NetworkPeer* GetPeer() const { return m_Peer; }
    const NetworkAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetMasterServerAddress(const NetworkAddress& address) { m_MasterServerAddress = address; }
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool IsDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    // The host resolved while no address is set; "localhost" unless set.
    const std::string& GetDefaultMasterServerHost() const { return m_DefaultMasterServerHost; }
    void SetDefaultMasterServerHost(const std::string& host) { m_DefaultMasterServerHost = host; }
    const std::string& GetGameType() const { return m_GameType; }

private:
    void ResolveAddressIfUnset();
    bool EnsureUpdateConnection();
    void ConnectToMasterServer();
    bool ConnectForQuery();
    bool RefreshHostRow();
    void GetInternalIPAddresses(std::vector<std::string>& addresses);
    void SendUpdateRow(bool hasRowID);
    void ProcessHostListReply(const std::uint8_t* data, std::size_t size);
    void ProcessRedirect(const NetworkPacket& packet);
    double Now() const;
    int GetDebugLevel() const;
    void NetworkError(const std::string& text) const;
    void NetworkInfo(const std::string& text) const;
    void NetworkLog(const std::string& text) const;

    NetworkPeer* m_Peer = nullptr;
    LightweightDatabaseClient m_QueryClient;
    LightweightDatabaseClient* m_UpdateClient = nullptr;
    bool m_ConnectingForUpdate = false;
    bool m_ConnectingForQuery = false;
    bool m_UpdatePending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    std::int32_t m_RowID = -1;
    bool m_Registered = false;
    double m_LastUpdateTime = 0.0;
    NetworkAddress m_MasterServerAddress;
    DatabaseRequestTag m_RequestTag = {2, 0, 0};
    std::int32_t m_UpdateRate = 10;
    DatabaseCellUpdate m_HostRow[kHostRowCellCount];
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0.0;
    std::string m_DefaultMasterServerHost = "localhost";
};

DECLARE_CLASS_ENTRY(MasterServerInterface)

// Sections: construction; logging and events; addresses; registration; the
// host row; queries; the per-frame step; reset; transfer.
#include "Runtime/Network/MasterServerInterface.h"

#include <cstring>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/MasterServerEvents.h"
#include "Runtime/Network/NetworkManagerOperations.h"
#include "Runtime/Network/NetworkingKit.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_OBJECT_CLASS(MasterServerInterface, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(MasterServerInterface)

namespace
{
const int kConnectAttempts = 12;
const int kConnectAttemptInterval = 500;
// Seconds that must pass after the last sent row before RegisterHost acts again; earlier calls are
// dropped without an event.
const double kRegistrationInterval = 2.0;
const double kIdleQueryConnectionSeconds = 20.0;

// Name and type of one column. The constructor copies them into m_HostRow once; afterwards only
// the cell values change.
struct HostRowColumn
{
    const char* name;
    DatabaseColumnType type;
};

// The host row's cells, in the order the master server stores them.
const HostRowColumn kHostRowColumns[kHostRowCellCount] = {
    {"NAT", kNumericColumn},          {"Game name", kStringColumn},          {"Connected players", kNumericColumn},
    {"Player limit", kNumericColumn}, {"Password protected", kNumericColumn}, {"IP address", kBinaryColumn},
    {"Port", kNumericColumn},         {"Comment", kStringColumn},
};

// The present flag has to be set along with the value: it is part of what tells a filled cell from
// a default one.
DatabaseCell NumberCell(double value)
{
    DatabaseCell cell;
    cell.present = true;
    cell.number = value;
    return cell;
}

DatabaseCell BytesCell(const std::string& bytes)
{
    DatabaseCell cell;
    cell.present = true;
    cell.bytes = bytes;
    return cell;
}
} // namespace

// ---- Construction ----------------------------------------------------------------------------------
MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
    // This peer carries only queries. Registration goes through the network manager's peer, so
    // m_UpdateClient stays detached until RegisterHost attaches it.
    m_Peer = GetNetworkingKit().CreatePeer();
    m_UpdateClient = new LightweightDatabaseClient();
    m_MasterServerAddress.port = kDefaultMasterServerPort;
    for (int i = 0; i < kHostRowCellCount; ++i)
    {
        m_HostRow[i].SetColumnName(kHostRowColumns[i].name);
        m_HostRow[i].columnType = kHostRowColumns[i].type;
    }
    // Starts the idle clock at creation, so the twenty seconds are not measured from time zero.
    m_LastQueryTime = Now();
}

MasterServerInterface::~MasterServerInterface()
{
    // Deletes the client only; the peer it was attached to belongs to the network manager. The
    // peer destroyed below is the one the constructor created.
    delete m_UpdateClient;
    m_QueryClient.Detach();
    if (m_Peer != nullptr)
        GetNetworkingKit().DestroyPeer(m_Peer);
}

// ---- Logging and events --------------------------------------------------------------------------------
double MasterServerInterface::Now() const
{
    return GetNetworkingKit().GetSystemTime();
}

int MasterServerInterface::GetDebugLevel() const
{
    NetworkManagerOperations* network = GetNetworkManagerOperations();
    // Without a network manager the level is 0: NetworkError still prints, NetworkInfo and
    // NetworkLog stay silent.
    return network != nullptr ? network->GetDebugLevel() : 0;
}

void MasterServerInterface::NetworkError(const std::string& text) const
{
    if (GetDebugLevel() >= 0)
        ErrorString(text);
}

void MasterServerInterface::NetworkInfo(const std::string& text) const
{
    if (GetDebugLevel() >= 1)
        LogString(text);
}

void MasterServerInterface::NetworkLog(const std::string& text) const
{
    if (GetDebugLevel() >= 2)
        LogString(text);
}

void SendMasterServerEvent(const MessageIdentifier& message, int value)
{
    MessageData data(value);
    SendMessageToEveryone(message, data);
}

// ---- Addresses -----------------------------------------------------------------------------------------
void MasterServerInterface::ResolveAddressIfUnset()
{
    // A binary address of 0 means unset. A failed lookup leaves it at 0, so the next call tries
    // again; an address set by a caller or a redirect is never looked up. The port is left alone
    // in every case.
    if (m_MasterServerAddress.binaryAddress != 0)
        return;
    std::uint32_t address = 0;
    if (GetNetworkingKit().LookupHostName(m_DefaultMasterServerHost, address) && address != 0)
        m_MasterServerAddress.binaryAddress = address;
    else
        ErrorString("Cannot resolve master server address, you must be connected to the internet before using it or "
                    "set the address to something accessible to you.");
}

void MasterServerInterface::GetInternalIPAddresses(std::vector<std::string>& addresses)
{
    addresses.clear();
    std::vector<NetworkInterfaceEntry> interfaces;
    if (!GetNetworkingKit().ListInterfaces(interfaces))
    {
        ErrorString("Error getting interface addresses");
        return;
    }
    for (const NetworkInterfaceEntry& entry : interfaces)
    {
        if (!entry.up || !entry.ipv4)
            continue;
        if (entry.addressText.empty())
        {
            ErrorString(Format("%s: inet_ntop failed!\n", entry.name.c_str()));
            continue;
        }
        if (entry.addressText == "127.0.0.1")
            continue;
        addresses.push_back(entry.addressText.substr(0, kInternalAddressSize - 1));
        // Ten addresses at most, which bounds the address cell at 160 bytes.
        if (static_cast<int>(addresses.size()) == kMaxInternalAddresses)
            break;
    }
}

// ---- Registration ----------------------------------------------------------------------------------------
void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    // Both cases return silently. ProcessPacket calls this again with the stored values once the
    // connection is accepted, and clears m_ConnectingForUpdate first so that the call gets past
    // this line.
    if (m_ConnectingForUpdate || Now() - m_LastUpdateTime < kRegistrationInterval)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        SendMasterServerEvent(kOnMasterServerEvent, kMasterServerEventRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        SendMasterServerEvent(kOnMasterServerEvent, kMasterServerEventRegistrationFailedGameName);
        return;
    }
    NetworkManagerOperations* network = GetNetworkManagerOperations();
    if (network == nullptr || network->GetPort() == 0)
    {
        ErrorString("It's not possible to register a host until it is running.");
        SendMasterServerEvent(kOnMasterServerEvent, kMasterServerEventRegistrationFailedNoServer);
        return;
    }
    // Stored before the connection check, because a registration that has to wait for a connection
    // is resumed from these members.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    m_UpdateClient->AttachTo(network->GetPeer());
    // False means the row cannot go out now: either a connection was started and its acceptance
    // resumes the registration, or the start failed and the event has been sent.
    if (!EnsureUpdateConnection())
        return;

    // The result is ignored on purpose of the call: a registration sends the row even when no cell
    // changed, whereas SendHostUpdate stops there.
    RefreshHostRow();
    m_LastUpdateTime = Now();
    // Sent without a row ID, even if m_RowID holds one from before; the identifier packet then
    // sets m_RowID.
    SendUpdateRow(false);
    NetworkLog(Format("Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, "
                      "%d, %s, \"%s\"",
                      network->GetUseNat() ? "" : "non-", m_GameName.c_str(), m_HostRow[2].cell.NumberAsInt(),
                      m_HostRow[3].cell.NumberAsInt(),
                      network->HasIncomingPassword() ? "password protected" : "not password protected",
                      m_Comment.c_str()));
    // Set once the row is handed over, not when the server answers. From here NetworkUpdate may
    // refresh the row and no longer closes an idle query peer.
    m_Registered = true;
}

// True only if the connection already stands. Otherwise it starts one and returns false even when
// the start succeeds, so callers must stop and let the answer in ProcessPacket carry on.
bool MasterServerInterface::EnsureUpdateConnection()
{
    ResolveAddressIfUnset();
    NetworkManagerOperations* network = GetNetworkManagerOperations();
    NetworkPeer* peer = network != nullptr ? network->GetPeer() : nullptr;
    if (peer != nullptr && peer->IsActive() && peer->IsConnected(m_MasterServerAddress))
        return true;
    ConnectToMasterServer();
    return false;
}

void MasterServerInterface::ConnectToMasterServer()
{
    NetworkManagerOperations* network = GetNetworkManagerOperations();
    NetworkPeer* peer = network != nullptr ? network->GetPeer() : nullptr;
    if (peer == nullptr || !peer->Connect(m_MasterServerAddress, nullptr, kConnectAttempts, kConnectAttemptInterval))
    {
        ErrorString("Internal error while attempting to connect to master server\n");
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, kMasterServerErrorUpdateConnectFailed);
        // No answer will come for a connection that never started: waiting
        // for one would block every later registration.
        return;
    }
    NetworkInfo(Format("Attempting to connect to master server at %s:%d",
                       m_MasterServerAddress.ToAddressText().c_str(), m_MasterServerAddress.port));
    // Set only after Connect has succeeded. While it is set, RegisterHost and the refresh in
    // NetworkUpdate hold back, so no second attempt is started on top of this one.
    m_ConnectingForUpdate = true;
}

// Sends the row only if RefreshHostRow finds a difference. With no difference m_LastUpdateTime
// stays as it was, so NetworkUpdate asks again on each step: at a rate of 10, a player joining 25
// seconds after the last send is reported on the next step, not at 30.
void MasterServerInterface::SendHostUpdate()
{
    if (!EnsureUpdateConnection() || !RefreshHostRow())
        return;
    m_LastUpdateTime = Now();
    // -1 stands for no identifier received yet. With one, the update names the row it belongs to.
    if (m_RowID != -1)
    {
        SendUpdateRow(true);
        NetworkInfo(Format("Sent host update to master server with identifier %d", m_RowID));
    }
    else
    {
        SendUpdateRow(false);
        NetworkInfo("Sent new host update to master server");
    }
    m_Registered = true;
}

void MasterServerInterface::SendUpdateRow(bool hasRowID)
{
    // With m_RowID at -1 the cast gives 0xFFFFFFFF, but hasRowID is then false and the writer puts
    // 0 in its place. The password is null, so it goes out as an empty text.
    m_UpdateClient->UpdateRow(m_RequestTag, m_GameType, nullptr, kDatabaseUpdateOrAdd, hasRowID,
                              static_cast<std::uint32_t>(m_RowID), m_HostRow, kHostRowCellCount,
                              m_MasterServerAddress);
}

// ---- The host row ------------------------------------------------------------------------------------------
bool MasterServerInterface::RefreshHostRow()
{
    // Collects the eight cells afresh, compares them with the last stored ones and returns true
    // only if at least one differs. SendUpdateRow sends m_HostRow, so this has to run before it.
    NetworkManagerOperations* network = GetNetworkManagerOperations();
    std::vector<std::string> addresses;
    GetInternalIPAddresses(addresses);
    if (addresses.empty())
        ErrorString("Could not retrieve internal IP address. Host registration failed.");
    std::string addressBytes;
    for (const std::string& address : addresses)
    {
        std::string slot = address;
        slot.resize(kInternalAddressSize, '\0');
        addressBytes += slot;
    }
    // A server that is not dedicated counts itself as a player: 3 connections and a limit of 8 are
    // reported as 4 and 9, while a dedicated one reports 3 and 8.
    const int ownSlot = m_DedicatedServer ? 0 : 1;
    DatabaseCell current[kHostRowCellCount];
    // The indexes follow kHostRowColumns; a column moved there has to move here and in the log
    // text of RegisterHost, which reads cells 2 and 3.
    current[0] = NumberCell(network != nullptr && network->GetUseNat() ? 1 : 0);
    current[1] = BytesCell(m_GameName);
    current[2] = NumberCell(network != nullptr ? network->GetConnectionCount() + ownSlot : ownSlot);
    current[3] = NumberCell(network != nullptr ? network->GetMaxConnections() + ownSlot : ownSlot);
    current[4] = NumberCell(network != nullptr && network->HasIncomingPassword() ? 1 : 0);
    current[5] = BytesCell(addressBytes);
    current[6] = NumberCell(network != nullptr ? network->GetPort() : 0);
    current[7] = BytesCell(m_Comment);

    bool changed = false;
    for (int i = 0; i < kHostRowCellCount; ++i)
        changed = changed || current[i] != m_HostRow[i].cell;
    if (!changed)
        return false;
    for (int i = 0; i < kHostRowCellCount; ++i)
        m_HostRow[i].cell = current[i];
    return true;
}

// ---- Queries ---------------------------------------------------------------------------------------------------
void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Taken before any check, so even a call that is dropped below keeps the query connection from
    // counting as idle.
    m_LastQueryTime = Now();
    // The pending connection will query for the type stored when it was started; a different type
    // asked for meanwhile is not kept.
    if (m_ConnectingForQuery)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    // Kept for two later uses: the query repeated on acceptance, and the type ProcessHostListReply
    // puts on each host.
    m_GameType = gameType;
    ResolveAddressIfUnset();
    if (m_Peer->IsActive() && m_Peer->IsConnected(m_MasterServerAddress))
    {
        m_QueryClient.QueryTable(m_RequestTag, m_GameType, nullptr, m_MasterServerAddress);
        return;
    }
    // Only a started connection will be answered (ID 14 or 15); after a
    // failed start a later query must be able to try again.
    if (ConnectForQuery())
        m_ConnectingForQuery = true;
}

bool MasterServerInterface::ConnectForQuery()
{
    ResolveAddressIfUnset();
    // The peer has to be started before Connect. It may be down because of the idle shutdown or a
    // reset, so each new attempt starts it here.
    if (!m_Peer->Startup(1, 30, 0, kNetworkThreadDefaultPriority))
    {
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, kMasterServerErrorQueryPeerStartFailed);
        return false;
    }
    m_QueryClient.AttachTo(m_Peer);
    if (m_Peer->Connect(m_MasterServerAddress, nullptr, kConnectAttempts, kConnectAttemptInterval))
        return true;
    // Tells the two causes of a refused Connect apart: with room left, scripts get the failure
    // event; with no room, only the log has it.
    if (m_Peer->HasRoomForConnections())
    {
        ErrorString("Internal error while attempting to connect to master server.");
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, kMasterServerErrorQueryConnectFailed);
    }
    else
    {
        ErrorString("Internal error while connecting to master server. Too many connected peers.");
    }
    return false;
}

// ---- The per-frame step --------------------------------------------------------------------------------------
void MasterServerInterface::NetworkUpdate()
{
    // The host refresh below comes before the test for an active peer because it travels over the
    // network manager's peer and must run while the query peer is down. An update rate below 1
    // turns it off.
    if (m_Peer == nullptr)
        return;
    // Two characters, not one: a one-letter name never refreshes its row.
    if (m_UpdateRate >= 1 && m_Registered && Now() - m_LastUpdateTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_ConnectingForUpdate)
        SendHostUpdate();
    if (!m_Peer->IsActive())
        return;
    // Idle query connections close after twenty seconds.
    if (!m_Registered && !m_ConnectingForUpdate && Now() > m_LastQueryTime + kIdleQueryConnectionSeconds)
        m_Peer->Shutdown(50);
    // Drains all waiting packets in one step. Each goes back to the peer only after ProcessPacket
    // returns, since that reads the packet in place. Only m_Peer is read here, not the peer used
    // for registration.
    while (NetworkPacket* packet = m_Peer->Receive())
    {
        ProcessPacket(*packet);
        m_Peer->DeallocatePacket(packet);
    }
}

// ---- Reset -------------------------------------------------------------------------------------------------------
void MasterServerInterface::ResetNetworkState()
{
    if (m_Peer != nullptr)
        m_Peer->Shutdown(100);
    m_HostList.clear();
    // Drops an address that was set or redirected to and returns to the constructor's state, so
    // the next use resolves the default host again. That host name itself is kept.
    m_MasterServerAddress = NetworkAddress();
    m_MasterServerAddress.port = kDefaultMasterServerPort;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_ConnectingForUpdate = false;
    m_ConnectingForQuery = false;
    m_UpdatePending = false;
    // Forgets the old row, so a later registration starts without an identifier. The cells in
    // m_HostRow and m_LastUpdateTime are not reset: the two-second limit still counts from the
    // last send.
    m_RowID = -1;
    m_Registered = false;
    m_UpdateRate = 10;
    m_DedicatedServer = false;
}

// ---- Transfer ------------------------------------------------------------------------------------------------------
// No serialized fields of its own.
template <class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// The master-server client's incoming packets, by their first byte. Every
// fixed field is read only after the packet's size is checked.
//
// Sections: reading; the packet table; the host list; the redirect.
#include <cstring>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Network/DatabaseTable.h"
#include "Runtime/Network/MasterServerEvents.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManagerOperations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// ---- Reading ----------------------------------------------------------------------------------
std::uint32_t ReadBig32(const std::uint8_t* at)
{
    // Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would
    // not fit a signed int. The bytes 00 00 01 02 give 258. The caller must have checked that four
    // bytes are there.
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | std::uint32_t(at[3]);
}

// The kit's address encoding: the IPv4 number's complement, then the port, big-endian.
NetworkAddress ReadEncodedAddress(const std::uint8_t* at)
{
    NetworkAddress address;
    address.binaryAddress = ~ReadBig32(at);
    address.port = static_cast<std::uint16_t>(at[4] << 8 | at[5]);
    return address;
}

const std::size_t kEncodedAddressSize = 6;
// The host list's cells: four of the database's own come first.
enum HostListCell
{
    // Cells 4 to 11 are the eight columns of kHostRowColumns in the same order, shifted by four;
    // the GUID follows them as cell 12. A change to that table has to be matched here.
    kCellNat = 4,
    kCellGameName = 5,
    kCellConnectedPlayers = 6,
    kCellPlayerLimit = 7,
    kCellPasswordProtected = 8,
    kCellIPData = 9,
    kCellPort = 10,
    kCellComment = 11,
    kCellGuid = 12,
    kHostListCellCount = 13,
};

void RefuseShortPacket(const NetworkPacket& packet)
{
    // Reads the first byte, so the packet must not be empty; ProcessPacket has returned by then if
    // it is.
    ErrorString(Format("Too short a packet from master server (ID %d, %u bytes), ignored", packet.data[0],
                       static_cast<unsigned>(packet.data.size())));
}
} // namespace

// ---- The packet table ---------------------------------------------------------------------------
void MasterServerInterface::ProcessPacket(const NetworkPacket& packet)
{
    if (packet.data.empty())
        return;
    const std::uint8_t* data = packet.data.data();
    const std::size_t size = packet.data.size();
    const std::string sender = packet.sender.ToString();
    NetworkManagerOperations* network = GetNetworkManagerOperations();
    switch (data[0])
    {
    case kIDConnectionRequestAccepted:
        NetworkInfo(Format("Connected to master server at %s", sender.c_str()));
        // The packet does not tell which request it answers, so both flags are tested and both
        // waiting actions can run.
        if (m_ConnectingForUpdate)
        {
            // Cleared before the call, because RegisterHost returns at once while it is set. The
            // stored values stand in for the arguments of the original call.
            m_ConnectingForUpdate = false;
            m_UpdatePending = false;
            RegisterHost(m_GameType, m_GameName, m_Comment);
        }
        if (m_ConnectingForQuery)
        {
            // Same order as above: QueryHostList would return early with the flag still set. With
            // the connection up, it now sends the query directly.
            m_ConnectingForQuery = false;
            QueryHostList(m_GameType);
        }
        break;
    case kIDConnectionAttemptFailed:
        ErrorString(Format("Failed to connect to master server at %s", sender.c_str()));
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, kMasterServerConnectionFailed);
        m_ConnectingForUpdate = false;
        m_UpdatePending = false;
        // Stops the timed refresh in NetworkUpdate, which would otherwise start a new attempt; a
        // new RegisterHost call is needed.
        m_Registered = false;
        // A failed query connection is over too: the next query tries again.
        m_ConnectingForQuery = false;
        break;
    case kIDAlreadyConnected:
        NetworkError("Already connected to the master server, the server probably hasn't cleaned up because of an "
                     "abrupt disconnection.");
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, kMasterServerAlreadyConnected);
        m_ConnectingForQuery = false;
        break;
    case kIDDisconnectionNotification:
        NetworkInfo("Disconnected from master server");
        SendMasterServerEvent(kOnDisconnectedFromMasterServer, kMasterServerDisconnected);
        m_ConnectingForQuery = false;
        break;
    case kIDConnectionLost:
        // A server restores its listing by itself and scripts get no event. SendHostUpdate finds
        // no connection and starts one, and the acceptance then sends the row through
        // RegisterHost. A client is only told of the loss and reconnects with its next query.
        if (network != nullptr && network->IsServer())
        {
            NetworkInfo("Lost connection to master server, reconnecting and resending host info");
            m_ConnectingForUpdate = false;
            m_UpdatePending = false;
            m_Registered = false;
            SendHostUpdate();
        }
        else
        {
            ErrorString("Connection with master server lost");
            SendMasterServerEvent(kOnDisconnectedFromMasterServer, kMasterServerConnectionLost);
            m_ConnectingForQuery = false;
        }
        break;
    case kIDConnectionBanned:
        ErrorString("Temporarily banned from the master server");
        SendMasterServerEvent(kOnFailedToConnectToMasterServer, kMasterServerBanned);
        break;
    case kIDDatabaseQueryReply:
        NetworkInfo("Incoming host list query response from master server.");
        // Skips the ID byte. The size is at least 1 here, so the subtraction cannot wrap.
        ProcessHostListReply(data + 1, size - 1);
        break;
    case kIDDatabaseUnknownTable:
        ErrorString("Unkown game type");
        break;
    case kIDDatabaseIncorrectPassword:
        ErrorString("Incorrect master server password");
        break;
    case kIDMasterServerIdentifier:
    {
        // One ID byte and a four-byte identifier.
        if (size < 5)
        {
            RefuseShortPacket(packet);
            break;
        }
        const std::uint32_t identifier = ReadBig32(data + 1);
        NetworkInfo(Format("Received identifier %u from master server", identifier));
        // From now on SendHostUpdate names this row instead of asking for a new one. Scripts learn
        // of a successful registration here, not when the row was sent.
        m_RowID = static_cast<std::int32_t>(identifier);
        SendMasterServerEvent(kOnMasterServerEvent, kMasterServerEventRegistrationSucceeded);
        break;
    }
    case kIDMasterServerRedirect:
        // The ID byte and two six-byte addresses: 13 bytes at least.
        if (size < 1 + 2 * kEncodedAddressSize)
        {
            RefuseShortPacket(packet);
            break;
        }
        ProcessRedirect(packet);
        break;
    case kIDMasterServerMessage:
    {
        // The size test comes first so that size - 5 cannot wrap, and the length is compared with
        // what remains rather than added to, which could overflow. A packet of 20 bytes can hold a
        // text of up to 15; a stated length of 16 is refused.
        if (size < 5 || ReadBig32(data + 1) > size - 5)
        {
            RefuseShortPacket(packet);
            break;
        }
        const std::uint32_t length = ReadBig32(data + 1);
        if (length >= 1)
        {
            // Exactly the bytes sent, whatever they hold.
            const std::string text(reinterpret_cast<const char*>(data + 5), length);
            LogString("Message from master server: " + text);
        }
        break;
    }
    default:
        NetworkError(Format("Unknown message from master server (%s) %d", sender.c_str(), data[0]));
        break;
    }
}

// ---- The host list ------------------------------------------------------------------------------------
void MasterServerInterface::ProcessHostListReply(const std::uint8_t* data, std::size_t size)
{
    DatabaseTable table;
    if (!ReadDatabaseTable(data, size, table))
    {
        // Not one whole table: the list keeps what it had.
        ErrorString("Received malformed data in the host list from the master server\n");
        return;
    }
    // Emptied only after the whole table has been read, and then replaced rather than added to.
    m_HostList.clear();
    for (const DatabaseRow& row : table.rows)
    {
        // The fixed cell indexes below need all 13 cells. A shorter row is left out without a
        // message; extra cells are ignored.
        if (row.cells.size() < kHostListCellCount)
            continue;
        const std::vector<DatabaseCell>& cells = row.cells;
        // A host without a name, addresses, port or GUID is left out with an error, and the rows
        // after it are still read.
        if (!cells[kCellGameName].present || !cells[kCellIPData].present || !cells[kCellPort].present ||
            !cells[kCellGuid].present)
        {
            ErrorString("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.useNat = cells[kCellNat].NumberAsInt();
        // The type is not read from the row; it is the one last stored in m_GameType.
        host.gameType = m_GameType;
        host.gameName = cells[kCellGameName].bytes;
        host.connectedPlayers = cells[kCellConnectedPlayers].NumberAsInt();
        host.playerLimit = cells[kCellPlayerLimit].NumberAsInt();
        host.passwordProtected = cells[kCellPasswordProtected].NumberAsInt() != 0;
        const std::string& ipData = cells[kCellIPData].bytes;
        // A cell of 48 bytes holds three slots; one of 40 is no whole number of slots. Such a host
        // is still listed, but with an empty IP list.
        if (ipData.size() % kInternalAddressSize != 0)
        {
            ErrorString(Format("Malformed data inside IP information packet. Size was %f",
                               static_cast<double>(ipData.size())));
        }
        else
        {
            for (std::size_t at = 0; at < ipData.size(); at += kInternalAddressSize)
            {
                // A slot that starts with a zero ends the list, so any slots after it are not
                // read.
                if (ipData[at] == '\0')
                    break;
                // The length is bounded by the slot, so an address filling all 16 bytes without a
                // closing zero does not run on into the next one.
                host.IP.push_back(std::string(ipData.c_str() + at, strnlen(ipData.c_str() + at, kInternalAddressSize)));
            }
        }
        host.port = cells[kCellPort].NumberAsInt();
        host.comment = cells[kCellComment].present ? cells[kCellComment].bytes : std::string();
        host.guid = cells[kCellGuid].bytes;
        m_HostList.push_back(host);
    }
    // Sent after the list is complete, so a script that reads it in response sees the new hosts.
    // It is sent for an empty list too.
    SendMasterServerEvent(kOnMasterServerEvent, kMasterServerEventHostListReceived);
}

// ---- The redirect ------------------------------------------------------------------------------------------
void MasterServerInterface::ProcessRedirect(const NetworkPacket& packet)
{
    // The caller has checked for 13 bytes: the master server is at bytes 1 to 6, the facilitator
    // at 7 to 12.
    const NetworkAddress newMasterServer = ReadEncodedAddress(packet.data.data() + 1);
    const NetworkAddress newFacilitator = ReadEncodedAddress(packet.data.data() + 1 + kEncodedAddressSize);
    // Copied before m_MasterServerAddress is overwritten, since closing the old connection below
    // still needs it.
    const NetworkAddress oldMasterServer = m_MasterServerAddress;
    NetworkManagerOperations* network = GetNetworkManagerOperations();
    if (network != nullptr)
    {
        network->SetOldMasterServerAddress(oldMasterServer);
        network->SetFacilitatorAddress(newFacilitator);
    }
    m_MasterServerAddress = newMasterServer;
    // Attempts aimed at the old address no longer count. Left set, m_ConnectingForQuery would make
    // the QueryHostList call at the end return without connecting.
    m_ConnectingForUpdate = false;
    m_ConnectingForQuery = false;
    m_UpdatePending = false;
    m_Registered = false;
    if (network != nullptr && network->IsServer())
    {
        // Only the connection to the old master server is closed; this peer also carries the
        // server's own players, so it must not be shut down.
        if (NetworkPeer* serverPeer = network->GetPeer())
            serverPeer->CloseConnection(oldMasterServer);
        NetworkInfo(Format("Redirecting master server host updates to %s", newMasterServer.ToString().c_str()));
        NetworkInfo(Format("Changing facilitator location to %s", newFacilitator.ToString().c_str()));
        // The new address is not connected yet, so this starts a connection, and its acceptance
        // registers the host again from the stored names.
        SendHostUpdate();
        return;
    }
    NetworkInfo(Format("Redirecting master server host list queries to %s", newMasterServer.ToString().c_str()));
    NetworkInfo(Format("Changing facilitator location to %s", newFacilitator.ToString().c_str()));
    // The client's own peer serves queries only, so it can be shut down whole. QueryHostList then
    // finds it inactive, and ConnectForQuery starts it again and attaches the query client anew.
    m_Peer->Shutdown(200);
    m_QueryClient.Detach();
    QueryHostList(m_GameType);
}

// The master-server client on a scripted kit: registration and its periodic
// refresh, queries and their connection, every packet the client reads, the
// per-frame step and the reset.
#include <gtest/gtest.h>

#include "Runtime/Network/LightweightDatabaseClient.h"
#include "Tests/Runtime/Network/NetworkTestEnvironment.h"

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

const NetworkAddress kMasterServer = {0x0a000001u, kDefaultMasterServerPort};

// Lets a packet be spelled as its fields, so a test can mix single bytes with the output of Big32
// and keep the order they have on the wire.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The kit's address encoding: the complement of the address, then the port.
Bytes EncodedAddress(std::uint32_t address, std::uint16_t port)
{
    return Concat({Big32(~address), Bytes{std::uint8_t(port >> 8), std::uint8_t(port)}});
}

// The size has to be compared first, because this form of std::equal reads as many bytes from the
// data as the prefix has.
bool StartsWith(const Bytes& data, const Bytes& prefix)
{
    return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

// Two peers are in play: registrations and host updates travel on the network manager's own peer,
// host list queries on QueryPeer(). The tests script both, move time by hand through kit.now, feed
// packets straight to ProcessPacket or queue them on the peer, and then compare the recorded
// calls, sent packets, log lines and script messages.
class MasterServerTest : public ::testing::Test, public MasterServerFixture
{
protected:
    // A running server connected to the master server.
    TestNetworkManager& RunningServer()
    {
        TestNetworkManager& server = AddNetworkManager();
        server.peer.active = true;
        server.peer.connected.push_back(kMasterServer);
        return server;
    }

    // A client that asked for "deathmatch" and whose query connection is up.
    void ConnectedQuery()
    {
        // The order matters: the query starts the connection and is remembered, the peer then
        // lists the master server as connected, and the accepted packet makes the client send the
        // remembered query.
        msi->QueryHostList("deathmatch");
        QueryPeer().connected.push_back(kMasterServer);
        msi->ProcessPacket(MasterServerPacket({kIDConnectionRequestAccepted}));
    }

    static Bytes HostListReply(const DatabaseTable& table)
    {
        // The packet ID comes first and WriteDatabaseTable appends the table behind it, which is
        // how ProcessPacket expects a reply.
        Bytes reply = {kIDDatabaseQueryReply};
        WriteDatabaseTable(table, reply);
        return reply;
    }

    LogCapture log;
};

// A value counts only with the present flag set, so these helpers set it; a cell left at its
// default is a missing one.
DatabaseCell Number(double value)
{
    DatabaseCell cell;
    cell.present = true;
    cell.number = value;
    return cell;
}

DatabaseCell Text(const std::string& text)
{
    DatabaseCell cell;
    cell.present = true;
    cell.bytes = text;
    return cell;
}

std::string AddressSlot(const std::string& address)
{
    std::string slot = address;
    slot.resize(16, '\0');
    return slot;
}

// A host row of the master server's table.
DatabaseRow HostRow(const std::string& name, const std::string& ipData, const std::string& guid)
{
    // Cells 0 to 3 and the comment in cell 11 stay absent, and an empty guid leaves cell 12 absent
    // too, which is how a test makes a row the client rejects. Cells 4 and 8 are both 1 and stand
    // behind the NAT and password flags; 6 and 7 are the connected players and their limit.
    DatabaseRow row;
    row.cells.resize(13);
    row.cells[4] = Number(1);
    row.cells[5] = Text(name);
    row.cells[6] = Number(3);
    row.cells[7] = Number(8);
    row.cells[8] = Number(1);
    row.cells[9] = Text(ipData);
    row.cells[10] = Number(25000);
    if (!guid.empty())
        row.cells[12] = Text(guid);
    return row;
}
} // namespace

// ---- Registration -------------------------------------------------------------------------------
TEST_F(MasterServerTest, ARegistrationWithinTwoSecondsOfTheLastIsIgnored)
{
    TestNetworkManager& server = RunningServer();
    msi->RegisterHost("deathmatch", "Game", "hello");
    ASSERT_EQ(server.peer.sent.size(), 1u);
    const SentPacket& request = server.peer.sent[0];
    // The table name follows the ID with a four-byte length, and "deathmatch" has 10 characters.
    EXPECT_TRUE(StartsWith(request.data, Concat({{2, 0, 0, kIDDatabaseUpdateRow}, Big32(10)})));
    EXPECT_EQ(request.priority, kHighPacketPriority);
    EXPECT_EQ(request.reliability, kReliableOrderedPacket);
    EXPECT_EQ(request.channel, 0);
    EXPECT_EQ(request.to, kMasterServer);
    EXPECT_TRUE(log.Contains("Sent host registration to master server, registering a non-NAT assisted game as\n "
                             "\"Game\", 1, 9, not password protected, \"hello\""));
    EXPECT_TRUE(msi->IsRegistered());

    // One second after the first registration the call is dropped, and at exactly two seconds it
    // goes out, so the window excludes its end. The dropped call does not restart the window, or
    // the third call would come only one second into a new one.
    kit.now += 1.0;
    msi->RegisterHost("deathmatch", "Game", "hello");
    EXPECT_EQ(server.peer.sent.size(), 1u);
    kit.now += 1.0;
    msi->RegisterHost("deathmatch", "Game", "hello");
    EXPECT_EQ(server.peer.sent.size(), 2u);
}

// One fixture per case.
TEST(MasterServerCases, RegistrationsThatCannotGoOutReportWhy)
{
    struct Case
    {
        const char* gameType;
        const char* gameName;
        int serverPort; // -1: no network manager
        const char* error;
        const char* event;
    };
    // The first two cases fail on their arguments although the server runs. The last two have good
    // arguments but a port of 0 or no network manager at all, and both end in the same error and
    // event.
    const Case cases[] = {
        {"", "Game", 25000, "Empty game type given during host registration, aborting", "OnMasterServerEvent 0"},
        {"deathmatch", "", 25000, "Empty game name given during host registration, aborting", "OnMasterServerEvent 1"},
        {"deathmatch", "Game", 0, "It's not possible to register a host until it is running.", "OnMasterServerEvent 2"},
        {"deathmatch", "Game", -1, "It's not possible to register a host until it is running.", "OnMasterServerEvent 2"},
    };
    for (const Case& c : cases)
    {
        // The messages are compared as a whole list, so each case has to start with none heard and
        // with a client that has not registered.
        MasterServerFixture fixture;
        LogCapture caseLog;
        TestNetworkManager* server = nullptr;
        if (c.serverPort >= 0)
        {
            server = &fixture.AddNetworkManager();
            server->port = c.serverPort;
            // The peer is active and connected even in the case with port 0, which leaves the port
            // as the one reason for the refusal there.
            server->peer.active = true;
            server->peer.connected.push_back(kMasterServer);
        }
        fixture.msi->RegisterHost(c.gameType, c.gameName, "");
        EXPECT_TRUE(caseLog.Contains(c.error)) << c.error;
        EXPECT_EQ(HeardMasterServerMessages(), Strings{c.event}) << c.error;
        EXPECT_FALSE(fixture.msi->IsRegistered());
        if (server != nullptr)
        {
            EXPECT_TRUE(server->peer.sent.empty());
        }
    }
}

TEST_F(MasterServerTest, RegistrationWaitsForItsConnectionAndGoesOutWhenItIsAccepted)
{
    // Unlike RunningServer(), this peer does not list the master server as connected, so the
    // registration has to open a connection before it can send.
    TestNetworkManager& server = AddNetworkManager();
    server.peer.active = true;
    msi->RegisterHost("deathmatch", "Game", "");
    EXPECT_EQ(server.peer.calls, Strings{"Connect 10.0.0.1:23466 - 12 500"});
    EXPECT_TRUE(log.Contains("Attempting to connect to master server at 10.0.0.1:23466"));
    EXPECT_TRUE(msi->IsConnectingForUpdate());
    EXPECT_TRUE(server.peer.sent.empty());

    // The test plays the far side here. RegisterHost is not called again: the accepted packet
    // alone sends the registration that was waiting.
    server.peer.connected.push_back(kMasterServer);
    msi->ProcessPacket(MasterServerPacket({kIDConnectionRequestAccepted}));
    EXPECT_TRUE(log.Contains("Connected to master server at 10.0.0.1:23466"));
    EXPECT_FALSE(msi->IsConnectingForUpdate());
    ASSERT_EQ(server.peer.sent.size(), 1u);
    // The request tag takes the first three bytes, so the packet's own ID is at index 3.
    EXPECT_EQ(server.peer.sent[0].data[3], kIDDatabaseUpdateRow);
    EXPECT_TRUE(msi->IsRegistered());
}

TEST_F(MasterServerTest, AConnectThatCannotStartReportsMinusFiveAndLetsTheNextRegistrationTry)
{
    TestNetworkManager& server = AddNetworkManager();
    server.peer.active = true;
    server.peer.connectSucceeds = false;
    msi->RegisterHost("deathmatch", "Game", "");
    EXPECT_TRUE(log.Contains("Internal error while attempting to connect to master server\n"));
    // The connecting state must be given up when the connect fails, since it would otherwise stand
    // for an attempt that no packet will ever end. The second call comes with no time passed and
    // still reports -5, so a failed attempt does not start the two-second window either.
    EXPECT_FALSE(msi->IsConnectingForUpdate());
    msi->RegisterHost("deathmatch", "Game", "");
    EXPECT_EQ(HeardMasterServerMessages(),
              (Strings{"OnFailedToConnectToMasterServer -5", "OnFailedToConnectToMasterServer -5"}));
}

// ---- The periodic refresh -------------------------------------------------------------------------
TEST_F(MasterServerTest, AnUnchangedRowSendsNothingAndAChangedOneGoesOutAfterMoreThanTheUpdateRate)
{
    TestNetworkManager& server = RunningServer();
    msi->RegisterHost("deathmatch", "Game", "");
    // The identifier packet gives the client the ID of its row, and the later update names that
    // row, 42, instead of adding another.
    msi->ProcessPacket(MasterServerPacket(Concat({{kIDMasterServerIdentifier}, Big32(42)})));
    ASSERT_EQ(server.peer.sent.size(), 1u);
    EXPECT_EQ(msi->GetUpdateRate(), 10);

    // The player count changes halfway, but the time is counted from the last send: at 10.0
    // seconds nothing goes out, at 10.5 the update does.
    kit.now += 5.0;
    server.connections = 3;
    kit.now += 5.0;
    msi->NetworkUpdate();
    EXPECT_EQ(server.peer.sent.size(), 1u) << "exactly the update rate is not more than it";
    kit.now += 0.5;
    msi->NetworkUpdate();
    ASSERT_EQ(server.peer.sent.size(), 2u);
    // Update of row 42 (has-row-ID byte 1, then the ID).
    EXPECT_TRUE(log.Contains("Sent host update to master server with identifier 42"));

    // Time alone is not enough. The row equals the one sent last, so even 30 seconds later there
    // is nothing to send.
    kit.now += 30.0;
    msi->NetworkUpdate();
    EXPECT_EQ(server.peer.sent.size(), 2u);
}

// The registration itself accepts a name of one character, but the refresh asks for a longer one:
// after 100 seconds and a changed player count, the first request is still the only one.
TEST_F(MasterServerTest, AOneCharacterGameNameNeverRefreshesItsRow)
{
    TestNetworkManager& server = RunningServer();
    msi->RegisterHost("deathmatch", "A", "");
    ASSERT_EQ(server.peer.sent.size(), 1u);
    server.connections = 5;
    kit.now += 100.0;
    msi->NetworkUpdate();
    EXPECT_EQ(server.peer.sent.size(), 1u);
}

TEST_F(MasterServerTest, TheHostRowCarriesTheInternalAddressesButNotLoopback)
{
    TestNetworkManager& server = RunningServer();
    // The address of wlan0 is readable and still has to stay out of the row. The empty address of
    // eth2 makes the conversion to text fail, which is logged but does not stop the registration.
    kit.interfaces.push_back({"wlan0", false, true, "198.51.100.1"});
    kit.interfaces.push_back({"eth1", true, false, ""});
    kit.interfaces.push_back({"eth2", true, true, ""});
    msi->RegisterHost("deathmatch", "Game", "");
    ASSERT_EQ(server.peer.sent.size(), 1u);
    const Bytes& request = server.peer.sent[0].data;
    const std::string text(request.begin(), request.end());
    const std::string slot = AddressSlot("192.0.2.7");
    EXPECT_NE(text.find("IP address"), std::string::npos);
    // The four bytes are the length of the address data, 0x10 or 16, which is one slot: the added
    // interfaces contributed none. They are built with an explicit length because the first of
    // them is zero.
    EXPECT_NE(text.find(std::string("\0\0\0\x10", 4) + slot), std::string::npos);
    EXPECT_EQ(text.find("127.0.0.1"), std::string::npos);
    EXPECT_EQ(text.find("198.51.100.1"), std::string::npos);
    EXPECT_TRUE(log.Contains("eth2: inet_ntop failed!\n"));

    // With 11 seconds gone and another player count an update is due, so the interfaces are read
    // again and the failure shows up in the refresh.
    kit.interfacesReadable = false;
    server.connections = 1;
    kit.now += 11.0;
    msi->NetworkUpdate();
    EXPECT_TRUE(log.Contains("Error getting interface addresses"));
    EXPECT_TRUE(log.Contains("Could not retrieve internal IP address. Host registration failed."));
    EXPECT_EQ(server.peer.sent.size(), 2u);
}

// ---- Queries ---------------------------------------------------------------------------------------
TEST_F(MasterServerTest, AQueryConnectsItsOwnPeerAndAsksOnceConnected)
{
    // The query peer is started on demand and nothing is sent yet; the query itself waits for the
    // accepted packet below.
    msi->QueryHostList("deathmatch");
    EXPECT_EQ(kit.lookups, Strings{"localhost"});
    EXPECT_EQ(QueryPeer().calls, (Strings{"Startup 1 30 0", "Connect 10.0.0.1:23466 - 12 500"}));
    EXPECT_TRUE(msi->IsConnectingForQuery());
    msi->QueryHostList("deathmatch");
    EXPECT_EQ(QueryPeer().calls.size(), 2u) << "ignored while connecting";

    QueryPeer().connected.push_back(kMasterServer);
    msi->ProcessPacket(MasterServerPacket({kIDConnectionRequestAccepted}));
    EXPECT_FALSE(msi->IsConnectingForQuery());
    ASSERT_EQ(QueryPeer().sent.size(), 1u);
    EXPECT_TRUE(StartsWith(QueryPeer().sent[0].data, Concat({{2, 0, 0, kIDDatabaseQueryRequest}, Big32(10)})));

    // The empty type is refused even though the connection is up and could carry a query, so the
    // number of sent packets stays at 1.
    msi->QueryHostList("");
    EXPECT_TRUE(log.Contains("Empty game type given in QueryHostList(), aborting query."));
    EXPECT_EQ(QueryPeer().sent.size(), 1u);
}

// One fixture per case.
TEST(MasterServerCases, QueryConnectionsThatCannotStartReportWhyAndLetTheNextQueryTry)
{
    struct Case
    {
        bool startupSucceeds;
        bool roomForConnections;
        const char* error; // "" for none
        Strings heard;
    };
    // The failures follow the order of the steps: a startup that fails gives -2 before any
    // connect, a refused connect gives -3. A peer without room for connections is only logged, so
    // scripts hear nothing.
    const Case cases[] = {
        {false, true, "", {"OnFailedToConnectToMasterServer -2", "OnFailedToConnectToMasterServer -2"}},
        {true, true, "Internal error while attempting to connect to master server.",
         {"OnFailedToConnectToMasterServer -3", "OnFailedToConnectToMasterServer -3"}},
        {true, false, "Internal error while connecting to master server. Too many connected peers.", {}},
    };
    for (const Case& c : cases)
    {
        MasterServerFixture fixture;
        LogCapture caseLog;
        ScriptedNetworkPeer& peer = fixture.QueryPeer();
        peer.startupSucceeds = c.startupSucceeds;
        // Connecting fails in all three cases; what differs is whether startup gets that far and
        // whether the peer has room, which selects the message.
        peer.connectSucceeds = false;
        peer.roomForConnections = c.roomForConnections;
        fixture.msi->QueryHostList("deathmatch");
        EXPECT_FALSE(fixture.msi->IsConnectingForQuery());
        // The second query shows that the first left no connecting state behind, as it would then
        // be ignored and the message or log line would appear once instead of twice.
        fixture.msi->QueryHostList("deathmatch");
        EXPECT_EQ(HeardMasterServerMessages(), c.heard) << c.error;
        if (*c.error != '\0')
        {
            EXPECT_EQ(caseLog.Count(c.error), 2) << c.error;
        }
    }
}

TEST_F(MasterServerTest, OnThePeerOfAPlayerWithoutNetworkingAQueryReportsMinusTwo)
{
    // The kit has to be taken away before the object is created, so that this client gets the peer
    // of a player without networking while the fixture's client keeps its scripted one.
    SetNetworkingKit(nullptr);
    MasterServerInterface* absent = static_cast<MasterServerInterface*>(
        CreateObjectFromClassID(kMasterServerInterfaceClassID, 0, kMemBaseObject, kCreateAndRegister));
    absent->QueryHostList("deathmatch");
    absent->QueryHostList("deathmatch");
    EXPECT_EQ(HeardMasterServerMessages(),
              (Strings{"OnFailedToConnectToMasterServer -2", "OnFailedToConnectToMasterServer -2"}));
    // Without a kit to look names up, the address is the loopback one, 127.0.0.1.
    EXPECT_EQ(absent->GetMasterServerAddress(), (NetworkAddress{0x7f000001u, kDefaultMasterServerPort}));
    absent->NetworkUpdate();
    DestroyEngineObject(absent);
    // The fixture's client gives its peer back to the kit that made it.
    SetNetworkingKit(&kit);
}

TEST_F(MasterServerTest, AnUnresolvableMasterServerIsReported)
{
    kit.lookupSucceeds = false;
    msi->QueryHostList("deathmatch");
    EXPECT_TRUE(log.Contains("Cannot resolve master server address, you must be connected to the internet before "
                             "using it or set the address to something accessible to you."));
    // A failed lookup leaves the address at 0, which stands for not resolved.
    EXPECT_EQ(msi->GetMasterServerAddress().binaryAddress, 0u);
}

// ---- Packets -------------------------------------------------------------------------------------------
// One fixture per case.
TEST(MasterServerCases, EachPacketIsLoggedAndReportedAsItsIDSays)
{
    struct Case
    {
        const char* name;
        Bytes data;
        const char* logged; // "" for nothing of the client's
        Strings heard;
    };
    // The short packets each miss part of their fixed fields: an identifier needs 1 + 4 bytes and
    // gets 3, a redirect needs 1 + 6 + 6 and gets 4. A text must also hold the length it
    // announces, here 9 with one byte left. The length 0xffffffff guards against overflow: added
    // to the 5 header bytes in 32 bits it would wrap to 4 and seem to fit in the packet.
    const Case cases[] = {
        {"identifier", Concat({{kIDMasterServerIdentifier}, Big32(42)}), "Received identifier 42 from master server",
         {"OnMasterServerEvent 3"}},
        {"text", Concat({{kIDMasterServerMessage}, Big32(5), Bytes{'h', 'e', 'l', 'l', 'o'}}),
         "Message from master server: hello", {}},
        {"unknown ID", {99}, "Unknown message from master server (10.0.0.1:23466) 99", {}},
        {"connection failed", {kIDConnectionAttemptFailed}, "Failed to connect to master server at 10.0.0.1:23466",
         {"OnFailedToConnectToMasterServer 15"}},
        {"already connected", {kIDAlreadyConnected},
         "Already connected to the master server, the server probably hasn't cleaned up because of an abrupt "
         "disconnection.",
         {"OnFailedToConnectToMasterServer 16"}},
        {"disconnected", {kIDDisconnectionNotification}, "Disconnected from master server",
         {"OnDisconnectedFromMasterServer 19"}},
        {"lost on a client", {kIDConnectionLost}, "Connection with master server lost",
         {"OnDisconnectedFromMasterServer 20"}},
        {"banned", {kIDConnectionBanned}, "Temporarily banned from the master server",
         {"OnFailedToConnectToMasterServer 22"}},
        {"unknown table", {kIDDatabaseUnknownTable}, "Unkown game type", {}},
        {"wrong password", {kIDDatabaseIncorrectPassword}, "Incorrect master server password", {}},
        // Fixed fields past the packet's end are refused, not read.
        {"short identifier", {kIDMasterServerIdentifier, 0, 42},
         "Too short a packet from master server (ID 200, 3 bytes), ignored", {}},
        {"short text header", {kIDMasterServerMessage, 0, 0},
         "Too short a packet from master server (ID 202, 3 bytes), ignored", {}},
        {"text past the end", Concat({{kIDMasterServerMessage}, Big32(9), Bytes{'a'}}),
         "Too short a packet from master server (ID 202, 6 bytes), ignored", {}},
        {"huge text length", Concat({{kIDMasterServerMessage}, Big32(0xffffffffu)}),
         "Too short a packet from master server (ID 202, 5 bytes), ignored", {}},
        {"short redirect", {kIDMasterServerRedirect, 1, 2, 3},
         "Too short a packet from master server (ID 201, 4 bytes), ignored", {}},
    };
    for (const Case& c : cases)
    {
        MasterServerFixture fixture;
        TestNetworkManager& client = fixture.AddNetworkManager();
        // The cases run on a client, which the one for a lost connection depends on.
        client.server = false;
        LogCapture caseLog;
        fixture.msi->ProcessPacket(MasterServerPacket(c.data));
        EXPECT_TRUE(caseLog.Contains(c.logged)) << c.name << ": " << caseLog.Console();
        EXPECT_EQ(HeardMasterServerMessages(), c.heard) << c.name;
        if (c.data[0] == kIDMasterServerIdentifier)
        {
            // The short identifier is heard by nobody, so its row ID must still be -1, the value
            // for none; the 42 in its last byte must not be taken.
            EXPECT_EQ(fixture.msi->GetRowID(), c.heard.empty() ? -1 : 42) << c.name;
        }
    }
}

TEST_F(MasterServerTest, AnEmptyTextIsNotLoggedAndTextIsLoggedWithExactlyItsBytes)
{
    msi->ProcessPacket(MasterServerPacket(Concat({{kIDMasterServerMessage}, Big32(0)})));
    EXPECT_FALSE(log.Contains("Message from master server"));
    // A text of 3 bytes followed by more data: only the 3 are shown.
    msi->ProcessPacket(MasterServerPacket(Concat({{kIDMasterServerMessage}, Big32(3), Bytes{'a', 'b', 'c', 'd'}})));
    EXPECT_TRUE(log.Contains("Message from master server: abc"));
    EXPECT_FALSE(log.Contains("Message from master server: abcd"));
}

// One fixture per case.
TEST(MasterServerCases, NetworkErrorsAndInformationFollowTheDebugLevel)
{
    struct Case
    {
        int debugLevel;
        bool networkError;
        bool information;
    };
    // Errors need a debug level of at least 0 and information at least 1. Packet 99 produces the
    // error line and the disconnection the information line, so one pair of packets tests both
    // thresholds.
    for (const Case& c : {Case{-1, false, false}, Case{0, true, false}, Case{1, true, true}})
    {
        MasterServerFixture fixture;
        fixture.AddNetworkManager().debugLevel = c.debugLevel;
        LogCapture caseLog;
        fixture.msi->ProcessPacket(MasterServerPacket({99}));
        fixture.msi->ProcessPacket(MasterServerPacket({kIDDisconnectionNotification}));
        EXPECT_EQ(caseLog.Contains("Unknown message from master server"), c.networkError) << c.debugLevel;
        EXPECT_EQ(caseLog.Contains("Disconnected from master server"), c.information) << c.debugLevel;
    }
}

// ---- The host list --------------------------------------------------------------------------------------
TEST_F(MasterServerTest, AHostListReplyKeepsWellFormedRowsAndTheirAddresses)
{
    ConnectedQuery();
    DatabaseTable table;
    table.columns = HostTableColumns();
    const std::string twoSlotsOneEmpty = AddressSlot("192.0.2.7") + std::string(16, '\0') + AddressSlot("10.0.0.5");
    table.rows.push_back(HostRow("Alpha", twoSlotsOneEmpty, "guid-a"));
    // 20 bytes are not a multiple of 16, so the addresses are dropped with a log line, but the row
    // stays in the list as a host without addresses.
    table.rows.push_back(HostRow("Beta", std::string(20, 'x'), "guid-b"));
    // Without a guid this row lacks cell 12 and is left out entirely; it accounts for the single
    // count of malformed host list data checked below.
    table.rows.push_back(HostRow("Gamma", AddressSlot("10.0.0.9"), ""));
    table.rows[0].cells[11] = Text("first");
    msi->ProcessPacket(MasterServerPacket(HostListReply(table)));

    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 20.000000"));
    EXPECT_EQ(log.Count("Received malformed data in the host list from the master server\n"), 1);
    EXPECT_EQ(HeardMasterServerMessages(), Strings{"OnMasterServerEvent 4"});
    const std::vector<HostData>& hosts = msi->GetHostList();
    ASSERT_EQ(hosts.size(), 2u);
    // No cell of the row carries the game type, so it comes from the query that the reply answers.
    EXPECT_EQ(hosts[0].gameType, "deathmatch");
    EXPECT_EQ(hosts[0].gameName, "Alpha");
    EXPECT_EQ(hosts[0].IP, Strings{"192.0.2.7"});
    EXPECT_EQ(hosts[0].useNat, 1);
    EXPECT_EQ(hosts[0].connectedPlayers, 3);
    EXPECT_EQ(hosts[0].playerLimit, 8);
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_EQ(hosts[0].port, 25000);
    EXPECT_EQ(hosts[0].comment, "first");
    EXPECT_EQ(hosts[0].guid, "guid-a");
    EXPECT_EQ(hosts[1].gameName, "Beta");
    EXPECT_TRUE(hosts[1].IP.empty());
    // The comment cell of this row is absent, which reads as an empty comment and does not reject
    // the row.
    EXPECT_EQ(hosts[1].comment, "");
}

TEST_F(MasterServerTest, RowsOfFewerThanThirteenCellsAreSkippedAndAnUnreadableTableKeepsTheList)
{
    ConnectedQuery();
    DatabaseTable full;
    full.columns = HostTableColumns();
    full.rows.push_back(HostRow("Alpha", AddressSlot("192.0.2.7"), "guid-a"));
    msi->ProcessPacket(MasterServerPacket(HostListReply(full)));
    ASSERT_EQ(msi->GetHostList().size(), 1u);

    // Three bytes off the end cut into the last cell, the guid, so the table is refused whole. The
    // list from the first reply stays and no event is sent.
    Bytes cut = HostListReply(full);
    cut.resize(cut.size() - 3);
    msi->ProcessPacket(MasterServerPacket(cut));
    EXPECT_EQ(msi->GetHostList().size(), 1u);
    EXPECT_EQ(log.Count("Received malformed data in the host list from the master server\n"), 1);

    // Columns and cells shrink together, so the table is still readable and only its rows are too
    // narrow at 12 cells. A readable table replaces the old list, here with an empty one, and
    // event 4 is sent even so.
    DatabaseTable narrow = full;
    narrow.columns.pop_back();
    for (DatabaseRow& row : narrow.rows)
        row.cells.pop_back();
    msi->ProcessPacket(MasterServerPacket(HostListReply(narrow)));
    EXPECT_TRUE(msi->GetHostList().empty());
    EXPECT_EQ(HeardMasterServerMessages(), (Strings{"OnMasterServerEvent 4", "OnMasterServerEvent 4"}));
}

// ---- Redirects -------------------------------------------------------------------------------------------------
TEST_F(MasterServerTest, ARedirectOnAClientMovesTheQueriesAndAsksAgain)
{
    TestNetworkManager& client = AddNetworkManager();
    client.server = false;
    // A query has to be made before the redirect, or the client would have none to ask again.
    // Clearing the recorded calls leaves only those the redirect causes.
    ConnectedQuery();
    QueryPeer().calls.clear();
    msi->ProcessPacket(MasterServerPacket(Concat(
        {{kIDMasterServerRedirect}, EncodedAddress(0x0a010203u, 1234), EncodedAddress(0x0a090909u, 50005)})));

    EXPECT_EQ(client.oldMasterServer, kMasterServer);
    EXPECT_EQ(client.facilitator, (NetworkAddress{0x0a090909u, 50005}));
    EXPECT_EQ(msi->GetMasterServerAddress(), (NetworkAddress{0x0a010203u, 1234}));
    EXPECT_TRUE(log.Contains("Redirecting master server host list queries to 10.1.2.3:1234"));
    EXPECT_TRUE(log.Contains("Changing facilitator location to 10.9.9.9:50005"));
    // The query peer is shut down and started afresh for the new address. The repeated query then
    // waits for that connection, which is why the client is connecting again.
    EXPECT_EQ(QueryPeer().calls, (Strings{"Shutdown 200", "Startup 1 30 0", "Connect 10.1.2.3:1234 - 12 500"}));
    EXPECT_TRUE(msi->IsConnectingForQuery());
}

TEST_F(MasterServerTest, ARedirectOnAServerMovesTheHostUpdates)
{
    TestNetworkManager& server = RunningServer();
    msi->RegisterHost("deathmatch", "Game", "");
    server.peer.calls.clear();
    msi->ProcessPacket(MasterServerPacket(Concat(
        {{kIDMasterServerRedirect}, EncodedAddress(0x0a010203u, 1234), EncodedAddress(0x0a090909u, 50005)})));
    // The registration belonged to the old master server, so the client counts as unregistered
    // until the new one has it.
    EXPECT_FALSE(msi->IsRegistered());
    EXPECT_TRUE(log.Contains("Redirecting master server host updates to 10.1.2.3:1234"));
    // Only the connection to the old master server is closed. The peer is the running server's
    // own, and a shutdown as on the query peer would drop its players as well. No time has passed
    // since the registration, yet the new connection starts at once.
    EXPECT_EQ(server.peer.calls,
              (Strings{"CloseConnection 10.0.0.1:23466", "Connect 10.1.2.3:1234 - 12 500"}));
    EXPECT_TRUE(msi->IsConnectingForUpdate());
}

// ---- The per-frame step and the reset ----------------------------------------------------------------------
TEST_F(MasterServerTest, OnAnInactivePeerTheLoopsStepOnlyAsksWhetherItIsActiveAndQuitResetsIt)
{
    SetManagerPtrInContext(kMasterServerInterface, msi);
    // As the loop's network step reaches it.
    for (int frame = 0; frame < 3; ++frame)
        GetManagerFromSlot(kMasterServerInterface)->NetworkUpdate();
    // An idle client costs one question per frame: three frames ask three times and never try to
    // receive.
    EXPECT_EQ(QueryPeer().activeQueries, 3);
    EXPECT_EQ(QueryPeer().receives, 0);
    EXPECT_TRUE(QueryPeer().calls.empty());
    EXPECT_EQ(log.Console(), "");

    // The rate, the dedicated flag and the address are moved off their defaults first, so that the
    // checks after the shutdown can tell a reset from values that were never touched.
    msi->SetUpdateRate(3);
    msi->SetDedicatedServer(true);
    msi->SetMasterServerAddress({0x0a010203u, 1234});
    GetManagerFromSlot(kMasterServerInterface)->NetworkShutdown();
    EXPECT_EQ(QueryPeer().calls, Strings{"Shutdown 100"});
    EXPECT_EQ(msi->GetUpdateRate(), 10);
    EXPECT_FALSE(msi->IsDedicatedServer());
    // The address goes back to 0 with the default port, the unresolved state, and not to the
    // address looked up before.
    EXPECT_EQ(msi->GetMasterServerAddress(), (NetworkAddress{0, kDefaultMasterServerPort}));
    EXPECT_EQ(msi->GetRowID(), -1);
    // The slot must not keep pointing to the fixture's client, which does not outlive this test.
    SetManagerPtrInContext(kMasterServerInterface, nullptr);
}

TEST_F(MasterServerTest, AnActivePeersPacketsAreProcessedInOrderAndGivenBack)
{
    ConnectedQuery();
    // Two packets with different messages are queued before a single step, so one NetworkUpdate
    // has to empty the queue and the order of the messages shows the order of processing.
    QueryPeer().Queue(kMasterServer, {kIDConnectionBanned});
    QueryPeer().Queue(kMasterServer, {kIDDisconnectionNotification});
    msi->NetworkUpdate();
    EXPECT_EQ(HeardMasterServerMessages(),
              (Strings{"OnFailedToConnectToMasterServer 22", "OnDisconnectedFromMasterServer 19"}));
    // Both packets taken from the peer are handed back to it. The accepted packet in
    // ConnectedQuery() went straight to ProcessPacket and is not counted.
    EXPECT_EQ(QueryPeer().deallocated, 2);
}

TEST_F(MasterServerTest, AnIdleQueryConnectionClosesAfterTwentySeconds)
{
    ConnectedQuery();
    QueryPeer().calls.clear();
    // The limit is exclusive, as with the update rate: at 20.0 seconds after the query the
    // connection stays, at 20.5 the peer is shut down.
    kit.now += 20.0;
    msi->NetworkUpdate();
    EXPECT_TRUE(QueryPeer().calls.empty());
    kit.now += 0.5;
    msi->NetworkUpdate();
    EXPECT_EQ(QueryPeer().calls, Strings{"Shutdown 50"});
}

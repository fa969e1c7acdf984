#pragma once
// The networking kit's peer: the connection endpoint the master-server client
// starts, connects, shuts down, receives from and sends through, with the
// addresses, packets, send settings and message IDs its traffic carries.
//
// Sections: addresses; packets and send settings; message IDs; the peer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Addresses -------------------------------------------------------------------------------
// An IPv4 address as a number (a.b.c.d is a << 24 | b << 16 | c << 8 | d) and a port.
struct NetworkAddress
{
    std::uint32_t binaryAddress = 0;
    std::uint16_t port = 0;

    bool operator==(const NetworkAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const NetworkAddress& other) const { return !(*this == other); }
    // "a.b.c.d"
    std::string ToAddressText() const;
    // "a.b.c.d:port"
    std::string ToString() const;
};

// Reads "a.b.c.d" (four decimal parts of at most 255, nothing else).
bool ParseDottedAddress(const std::string& text, std::uint32_t& binaryAddress);

// ---- Packets and send settings ----------------------------------------------------------------
struct NetworkPacket
{
    NetworkAddress sender;
    std::vector<std::uint8_t> data;
};

enum NetworkPacketPriority
{
    kSystemPacketPriority = 0,
    kHighPacketPriority = 1,
    kMediumPacketPriority = 2,
    kLowPacketPriority = 3,
};

enum NetworkPacketReliability
{
    kUnreliablePacket = 0,
    kUnreliableSequencedPacket = 1,
    kReliablePacket = 2,
    kReliableOrderedPacket = 3,
    kReliableSequencedPacket = 4,
};

// The thread priority a peer's update thread runs at unless told otherwise.
constexpr int kNetworkThreadDefaultPriority = 0;

// ---- Message IDs ---------------------------------------------------------------------------
// The first byte of every packet.
enum NetworkMessageID : std::uint8_t
{
    kIDConnectionRequestAccepted = 14,
    kIDConnectionAttemptFailed = 15,
    kIDAlreadyConnected = 16,
    kIDDisconnectionNotification = 19,
    kIDConnectionLost = 20,
    kIDConnectionBanned = 22,
    kIDDatabaseQueryRequest = 75,
    kIDDatabaseUpdateRow = 76,
    kIDDatabaseQueryReply = 78,
    kIDDatabaseUnknownTable = 79,
    kIDDatabaseIncorrectPassword = 80,
    kIDMasterServerIdentifier = 200,
    kIDMasterServerRedirect = 201,
    kIDMasterServerMessage = 202,
};

// ---- The peer --------------------------------------------------------------------------------------
class NetworkPeer
{
public:
    virtual ~NetworkPeer() = default;

    // port 0: any free port. True once the peer runs (also when it already did).
    virtual bool Startup(int maxConnections, int threadSleepMilliseconds, std::uint16_t port, int threadPriority) = 0;
    // False when the connection cannot even be started; the outcome arrives
    // later as a packet (14 accepted, 15 failed, 16 already connected, 22 banned).
    virtual bool Connect(const NetworkAddress& address, const char* password, int attempts,
                         int attemptIntervalMilliseconds) = 0;
    virtual void CloseConnection(const NetworkAddress& address) = 0;
    virtual void Shutdown(int waitMilliseconds) = 0;
    virtual bool IsActive() const = 0;
    virtual bool IsConnected(const NetworkAddress& address) const = 0;
    // Whether another connection fits under the limit given at start-up.
    virtual bool HasRoomForConnections() const = 0;

    // The next received packet, null when none; each is given back once read.
    virtual NetworkPacket* Receive() = 0;
    virtual void DeallocatePacket(NetworkPacket* packet) = 0;
    virtual bool Send(const std::uint8_t* data, std::size_t size, NetworkPacketPriority priority,
                      NetworkPacketReliability reliability, int channel, const NetworkAddress& to) = 0;
};

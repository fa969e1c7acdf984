/*
 * Answers networking calls from fields the test sets and records what was asked, without opening a
 * socket. An incoming packet goes from Queue to the waiting list, then through Receive to the
 * handed-out list, and is freed by DeallocatePacket or with the peer. Outgoing packets are copied
 * into a list for the test to read. The kit owns the peers it makes until they are given back or
 * it is destroyed itself.
 */
#include "Tests/Runtime/Network/ScriptedNetworking.h"

#include <algorithm>

// ---- The peer -------------------------------------------------------------------------------
bool ScriptedNetworkPeer::Startup(int maxConnections, int threadSleepMilliseconds, std::uint16_t port, int)
{
    // Written before the outcome is decided, so refused startups are recorded too. The thread
    // priority is left out: 1 connection, 30 ms and port 0 read "Startup 1 30 0".
    calls.push_back("Startup " + std::to_string(maxConnections) + " " + std::to_string(threadSleepMilliseconds) + " " +
                    std::to_string(port));
    if (!startupSucceeds)
        return false;
    active = true;
    return true;
}

bool ScriptedNetworkPeer::Connect(const NetworkAddress& address, const char* password, int attempts,
                                  int attemptIntervalMilliseconds)
{
    // A null password is written as "-", because appending a null pointer to a string is
    // undefined. An empty password differs from it by leaving two spaces in a row.
    calls.push_back("Connect " + address.ToString() + " " + (password != nullptr ? password : "-") + " " +
                    std::to_string(attempts) + " " + std::to_string(attemptIntervalMilliseconds));
    connects.push_back(address);
    return connectSucceeds;
}

void ScriptedNetworkPeer::CloseConnection(const NetworkAddress& address)
{
    calls.push_back("CloseConnection " + address.ToString());
    // Drops all entries equal to the address; one that is not listed changes nothing.
    connected.erase(std::remove(connected.begin(), connected.end(), address), connected.end());
}

void ScriptedNetworkPeer::Shutdown(int waitMilliseconds)
{
    calls.push_back("Shutdown " + std::to_string(waitMilliseconds));
    active = false;
    connected.clear();
}

bool ScriptedNetworkPeer::IsActive() const
{
    // The interface makes this query const, so counting it needs the cast.
    const_cast<ScriptedNetworkPeer*>(this)->activeQueries++;
    return active;
}

bool ScriptedNetworkPeer::IsConnected(const NetworkAddress& address) const
{
    return std::find(connected.begin(), connected.end(), address) != connected.end();
}

NetworkPacket* ScriptedNetworkPeer::Receive()
{
    // Counts empty polls as well, so this can exceed the number of packets delivered.
    ++receives;
    if (m_Incoming.empty())
        return nullptr;
    // Ownership moves to m_Handed, which keeps the returned raw pointer valid until
    // DeallocatePacket. Growth of that vector moves the owners, not the packets.
    m_Handed.push_back(std::move(m_Incoming.front()));
    m_Incoming.pop_front();
    return m_Handed.back().get();
}

void ScriptedNetworkPeer::DeallocatePacket(NetworkPacket* packet)
{
    // Counts each call, even for a pointer that is not held.
    ++deallocated;
    m_Handed.erase(std::remove_if(m_Handed.begin(), m_Handed.end(),
                                  [packet](const std::unique_ptr<NetworkPacket>& held) { return held.get() == packet; }),
                   m_Handed.end());
}

bool ScriptedNetworkPeer::Send(const std::uint8_t* data, std::size_t size, NetworkPacketPriority priority,
                               NetworkPacketReliability reliability, int channel, const NetworkAddress& to)
{
    // Copies the bytes, so the caller may reuse its buffer at once. Neither active nor connected
    // is consulted.
    sent.push_back(SentPacket{std::vector<std::uint8_t>(data, data + size), priority, reliability, channel, to});
    return true;
}

void ScriptedNetworkPeer::Queue(const NetworkAddress& sender, const std::vector<std::uint8_t>& data)
{
    std::unique_ptr<NetworkPacket> packet(new NetworkPacket());
    packet->sender = sender;
    packet->data = data;
    m_Incoming.push_back(std::move(packet));
}

// ---- The kit ----------------------------------------------------------------------------------
ScriptedNetworkingKit::~ScriptedNetworkingKit()
{
    for (ScriptedNetworkPeer* peer : peers)
        delete peer;
}

NetworkPeer* ScriptedNetworkingKit::CreatePeer()
{
    peers.push_back(new ScriptedNetworkPeer());
    return peers.back();
}

void ScriptedNetworkingKit::DestroyPeer(NetworkPeer* peer)
{
    // A pointer that is not listed is ignored and leaves the destroyed count alone.
    auto found = std::find(peers.begin(), peers.end(), peer);
    if (found != peers.end())
    {
        delete *found;
        peers.erase(found);
        ++destroyed;
    }
}

bool ScriptedNetworkingKit::LookupHostName(const std::string& hostName, std::uint32_t& binaryAddress)
{
    lookups.push_back(hostName);
    // On failure binaryAddress keeps the caller's value.
    if (!lookupSucceeds)
        return false;
    binaryAddress = lookupAddress;
    return true;
}

bool ScriptedNetworkingKit::ListInterfaces(std::vector<NetworkInterfaceEntry>& list)
{
    // The list is filled even when the call then reports failure.
    list = interfaces;
    return interfacesReadable;
}

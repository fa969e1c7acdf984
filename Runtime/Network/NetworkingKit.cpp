/*
 * Turns IPv4 addresses into text and back, supplies the fallback networking kit, and holds the
 * slot through which callers reach the current kit. Callers go through GetNetworkingKit, so the
 * choice between an installed kit and the fallback stays in g_Kit. The fallback resolves names
 * with the same dotted-address parser and leaves listing interfaces to the platform layer.
 */
#include "Runtime/Network/NetworkingKit.h"

#include <chrono>
#include <cstdio>

#include "Runtime/Network/AbsentNetworkPeer.h"
#include "Runtime/Network/NetworkInterfaces.h"
#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<NetworkingKit, NullNetworkingKit> g_Kit;
}

// ---- Addresses -------------------------------------------------------------------------------
std::string NetworkAddress::ToAddressText() const
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", (binaryAddress >> 24) & 255u, (binaryAddress >> 16) & 255u,
                  (binaryAddress >> 8) & 255u, binaryAddress & 255u);
    return text;
}

std::string NetworkAddress::ToString() const
{
    return ToAddressText() + ":" + std::to_string(port);
}

bool ParseDottedAddress(const std::string& text, std::uint32_t& binaryAddress)
{
    std::uint32_t result = 0;
    std::size_t at = 0;
    for (int part = 0; part < 4; ++part)
    {
        if (part > 0)
        {
            if (at >= text.size() || text[at] != '.')
                return false;
            ++at;
        }
        std::size_t digits = 0;
        std::uint32_t value = 0;
        // Stopping after three digits keeps value at 999 or less; a fourth digit is then refused
        // by the dot check or, after the last part, by the end check.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3)
        {
            value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || value > 255)
            return false;
        result = result << 8 | value;
    }
    if (at != text.size())
        return false;
    binaryAddress = result;
    return true;
}

// ---- The Null kit ----------------------------------------------------------------------------
NetworkPeer* NullNetworkingKit::CreatePeer()
{
    return new AbsentNetworkPeer();
}

void NullNetworkingKit::DestroyPeer(NetworkPeer* peer)
{
    delete peer;
}

bool NullNetworkingKit::LookupHostName(const std::string& hostName, std::uint32_t& binaryAddress)
{
    if (hostName == "localhost")
    {
        binaryAddress = 0x7f000001u;
        return true;
    }
    return ParseDottedAddress(hostName, binaryAddress);
}

bool NullNetworkingKit::ListInterfaces(std::vector<NetworkInterfaceEntry>& interfaces)
{
    return ListPlatformNetworkInterfaces(interfaces);
}

double NullNetworkingKit::GetSystemTime()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

// ---- The installer ---------------------------------------------------------------------------
void SetNetworkingKit(NetworkingKit* kit) { g_Kit.Set(kit); }
NetworkingKit& GetNetworkingKit() { return g_Kit.Get(); }
bool IsNetworkingKitInstalled() { return g_Kit.IsInstalled(); }

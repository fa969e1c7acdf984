// The device's interfaces through getifaddrs: name, up flag, IPv4 family and
// the dotted address text.
#include "Runtime/Network/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

// The list has one entry per address, so an interface with several addresses appears several times
// under the same name.
bool ListPlatformNetworkInterfaces(std::vector<NetworkInterfaceEntry>& interfaces)
{
    interfaces.clear();
    ifaddrs* list = nullptr;
    // On failure the caller gets an empty vector, and there is no list to free.
    if (getifaddrs(&list) != 0)
        return false;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        NetworkInterfaceEntry item;
        item.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        item.up = (entry->ifa_flags & IFF_UP) != 0;
        // The address pointer may be null for an interface that has none; such an entry is still
        // listed, with no address text.
        item.ipv4 = entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET;
        if (item.ipv4)
        {
            char text[INET_ADDRSTRLEN] = {};
            const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)) != nullptr)
                item.addressText = text;
        }
        interfaces.push_back(item);
    }
    freeifaddrs(list);
    return true;
}

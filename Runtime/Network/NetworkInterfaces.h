#pragma once
// The device's network interfaces, declared here and implemented by the
// platform layer (PlatformDependent/<host>/NetworkInterfaces.cpp), like the clock.

#include <vector>

#include "Runtime/Network/NetworkingKit.h"

// False when the list cannot be read.
bool ListPlatformNetworkInterfaces(std::vector<NetworkInterfaceEntry>& interfaces);

#pragma once
// The network area's module: the master-server client's class. Nothing is
// installed: on Linux the networking kit and the network manager are absent
// and the downloads' web streams come from the web plugin's module.

#include "Runtime/BaseClasses/EngineModule.h"

extern const ClassEntryFunction kNetworkEntries[];
extern const int kNetworkEntryCount;
extern const EngineModule kNetworkModule;

/*
 * Puts the network area's class entry in a table and hands table and count to the module record.
 */
#include "Runtime/Network/NetworkRegistration.h"

#include "Runtime/Network/MasterServerInterface.h"

const ClassEntryFunction kNetworkEntries[] = {&RegisterClass_MasterServerInterface};
const int kNetworkEntryCount = sizeof(kNetworkEntries) / sizeof(kNetworkEntries[0]);

const EngineModule kNetworkModule = {"Network", kNetworkEntries, kNetworkEntryCount, nullptr, nullptr};

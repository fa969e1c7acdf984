#include "Runtime/Network/NetworkManagerOperations.h"

#include "Runtime/BaseClasses/GameManager.h"

// The slot holds a GameManager; the operations are a second base of
// whichever class fills it, so the only way from one to the other is a cross-cast.
NetworkManagerOperations* GetNetworkManagerOperations()
{
    return dynamic_cast<NetworkManagerOperations*>(GetManagerFromSlot(kNetworkManager));
}

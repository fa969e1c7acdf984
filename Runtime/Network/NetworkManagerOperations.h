#pragma once
// What the master-server client asks of the network manager (manager slot
// 15). No network manager is built in this player: the slot stays empty and
// GetNetworkManagerOperations answers null, so registration reports event 2.
// A network manager implements this beside its GameManager base.

#include "Runtime/Network/NetworkPeer.h"

class NetworkManagerOperations
{
public:
    virtual ~NetworkManagerOperations() = default;
    virtual bool IsServer() = 0;
    virtual NetworkPeer* GetPeer() = 0;
    // 0 when its peer is not running.
    virtual int GetPort() = 0;
    virtual int GetConnectionCount() = 0;
    virtual int GetMaxConnections() = 0;
    virtual bool HasIncomingPassword() = 0;
    virtual bool GetUseNat() = 0;
    // Network errors print from 0, information from 1, full logs from 2.
    virtual int GetDebugLevel() = 0;
    virtual void SetOldMasterServerAddress(const NetworkAddress& address) = 0;
    // Closes the connection to the old facilitator and, when it was connected
    // to it, connects to the new one.
    virtual void SetFacilitatorAddress(const NetworkAddress& address) = 0;
};

// The manager in slot 15 when it offers these operations, else null.
NetworkManagerOperations* GetNetworkManagerOperations();

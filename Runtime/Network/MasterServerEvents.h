#pragma once
// The values the master-server client sends with its three messages.

class MessageIdentifier;

enum MasterServerEvent
{
    kMasterServerEventRegistrationFailedGameType = 0,
    kMasterServerEventRegistrationFailedGameName = 1,
    kMasterServerEventRegistrationFailedNoServer = 2,
    kMasterServerEventRegistrationSucceeded = 3,
    kMasterServerEventHostListReceived = 4,
};

// "OnFailedToConnectToMasterServer" and "OnDisconnectedFromMasterServer".
enum MasterServerConnectionEvent
{
    kMasterServerErrorQueryPeerStartFailed = -2,
    kMasterServerErrorQueryConnectFailed = -3,
    kMasterServerErrorUpdateConnectFailed = -5,
    kMasterServerConnectionFailed = 15,
    kMasterServerAlreadyConnected = 16,
    kMasterServerDisconnected = 19,
    kMasterServerConnectionLost = 20,
    kMasterServerBanned = 22,
};

// To every game object, with the value as the int argument.
void SendMasterServerEvent(const MessageIdentifier& message, int value);

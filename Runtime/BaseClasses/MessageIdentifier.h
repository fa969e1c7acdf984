#pragma once
// Named messages between engine objects: the message record, the data a
// message carries, and the built-in messages.
//
// Sections: message data; message records; the built-in messages.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class Object;

// ---- Message data -----------------------------------------------------------------
// Parameter classes besides engine class IDs.
enum MessageParameterClass : int
{
    kNoMessageParameter = 0,
    kIntMessageParameter = 100000,
    kBoolMessageParameter = 100001,
    kFloatMessageParameter = 100002,
    kManagedObjectMessageParameter = 100003,
    kCollisionMessageParameter = 100004,
    kVelocityChangeMessageParameter = 100005,
    kAnimatorMoveMessageParameter = 100006,
};

// The value word holds an object pointer, so it is pointer-sized.
struct MessageData
{
    int type = 0;
    intptr_t data = 0;
    intptr_t scriptParameter = 0;

    MessageData() = default;
    explicit MessageData(int value) : type(kIntMessageParameter), data(value) {}
    explicit MessageData(bool value) : type(kBoolMessageParameter), data(value ? 1 : 0) {}
    explicit MessageData(float value) : type(kFloatMessageParameter)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        data = static_cast<intptr_t>(bits);
    }
    MessageData(Object* object, int classID) : type(classID), data(reinterpret_cast<intptr_t>(object)) {}

    int GetInt() const { return static_cast<int>(data); }
    bool GetBool() const { return data != 0; }
    float GetFloat() const
    {
        const uint32_t bits = static_cast<uint32_t>(data);
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    Object* GetObject() const { return reinterpret_cast<Object*>(data); }
};

// ---- Message records ------------------------------------------------------------------
class MessageIdentifier
{
public:
    enum Options
    {
        kSendToScripts = 1,
        // Delivered by the notification manager instead of the handler table.
        kUseNotificationManager = 2,
        kDontSendToDisabled = 4,
    };

    // Appends the record to the process-wide list.
    MessageIdentifier(const char* name, int options, int parameterClassID = 0,
                      const char* scriptParameterName = nullptr);
    // A copy is a plain record; it does not enter the list.
    MessageIdentifier(const MessageIdentifier& other);
    MessageIdentifier& operator=(const MessageIdentifier& other);
    ~MessageIdentifier();

    const char* messageName;
    const char* scriptParameterName;
    int messageID;
    int parameterClassID;
    int options;

    static std::vector<MessageIdentifier*>& GetRegisteredMessages();
    static void Cleanup();

private:
    bool m_InList;
};

// The registered records of one kind (handler-table or notification messages)
// by name; a conflicting duplicate is reported and the first definition stays.
std::map<std::string, const MessageIdentifier*> CollectMessageIdentifiers(bool notificationMessages);

// Gives handler-table IDs 0, 1, ... in ascending byte order of the names.
void InitializeMessageIdentifiers();

// ---- The built-in messages --------------------------------------------------------------
extern MessageIdentifier kOnTriggerEnter;
extern MessageIdentifier kOnTriggerExit;
extern MessageIdentifier kOnTriggerStay;
extern MessageIdentifier kOnCollisionEnter;
extern MessageIdentifier kOnCollisionExit;
extern MessageIdentifier kOnCollisionStay;
extern MessageIdentifier kOnJointBreak;
extern MessageIdentifier kOnTransformChanged;
extern MessageIdentifier kOnParticleCollision;
extern MessageIdentifier kOnDidModifyMeshValidity;
extern MessageIdentifier kOnDidModifyMeshDelete;
extern MessageIdentifier kOnDidModifyMeshBounds;
extern MessageIdentifier kOnDidModifyMesh;
extern MessageIdentifier kOnLayersChanged;
extern MessageIdentifier kOnDestroyedComponent;
extern MessageIdentifier kOnDidAddComponent;
extern MessageIdentifier kOnBecameVisible;
extern MessageIdentifier kOnBecameInvisible;
extern MessageIdentifier kOnWillRenderObject;
extern MessageIdentifier kOnPreCull;
extern MessageIdentifier kOnPostRender;
extern MessageIdentifier kOnPreRender;
extern MessageIdentifier kOnControllerColliderHit;
extern MessageIdentifier kOnAnimatorMove;
extern MessageIdentifier kOnAnimatorMoveBuiltin;
extern MessageIdentifier kOnAnimatorIK;
extern MessageIdentifier kForceRecreateCollider;
extern MessageIdentifier kShiftLightmapIndex;
extern MessageIdentifier kOnServerInitialized;
extern MessageIdentifier kOnPlayerConnected;
extern MessageIdentifier kOnConnectedToServer;
extern MessageIdentifier kOnPlayerDisconnected;
extern MessageIdentifier kOnDisconnectedFromServer;
extern MessageIdentifier kOnFailedToConnect;
extern MessageIdentifier kOnFailedToConnectToMasterServer;
extern MessageIdentifier kOnDisconnectedFromMasterServer;
extern MessageIdentifier kOnMasterServerEvent;
extern MessageIdentifier kOnLevelWasLoaded;
extern MessageIdentifier kOnApplicationPause;
extern MessageIdentifier kOnApplicationFocus;
extern MessageIdentifier kOnApplicationQuit;
extern MessageIdentifier kOnTerrainChanged;
extern MessageIdentifier kSetLightmapIndex;
extern MessageIdentifier kOnDidModifyAnimatorController;
extern MessageIdentifier kOnDidModifyMotion;
extern MessageIdentifier kOnDidModifyAnimationClipDelete;
extern MessageIdentifier kOnDidVelocityChange;
extern MessageIdentifier kOnDidModifyAvatar;
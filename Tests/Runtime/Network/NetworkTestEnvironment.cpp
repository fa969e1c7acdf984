/*
 * Registers the object model once per process for the network tests, with two test-only classes
 * added, and gives each test a fixture that collects master-server messages as text. A message
 * that reaches the listener component passes through one recording callback into a single shared
 * list. The fixture empties that list when it is built and again when it is destroyed, so no test
 * reads another's messages. Its kit must be installed before the client is created and stay
 * installed until the client is destroyed.
 */
#include "Tests/Runtime/Network/NetworkTestEnvironment.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkRegistration.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
class MasterServerListener : public Component
{
public:
    MasterServerListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kMasterServerListenerID; }
};

const ClassDoubleRecord kDoubles[] = {
    {kMasterServerListenerID, "MasterServerListener", Component::kClassID, &ProduceDouble<MasterServerListener>},
    {kTestNetworkManagerID, "TestNetworkManager", GlobalGameManager::kClassID, &ProduceDouble<TestNetworkManager>},
};

void RecordMessage(Object*, int messageID, MessageData& data)
{
    // The name is looked up from the ID because this one callback serves three messages. GetInt
    // fits the kIntMessageParameter the callback is registered with.
    HeardMasterServerMessages().push_back(GetMessageHandler().GetMessageName(messageID) + std::string(" ") +
                                          std::to_string(data.GetInt()));
}

void StartObjectModel()
{
    // The 2 must match the number of records in kDoubles, and the last argument is one past the
    // larger of the two test class IDs. Adding a test class means revisiting both.
    ClassEntryTable()
        .Add(kNetworkEntries, kNetworkEntryCount)
        .Add(&RegisterClass_Transform)
        .Add(ClassDoubleEntries<kDoubles, 2>())
        .RegisterAndInitialize(kTestNetworkManagerID + 1);
    CallClassInitializeFunctions();
    for (const MessageIdentifier* message : {&kOnMasterServerEvent, &kOnFailedToConnectToMasterServer,
                                             &kOnDisconnectedFromMasterServer})
        RegisterMessageCallback(kMasterServerListenerID, *message, &RecordMessage, kIntMessageParameter);
    // Comes last, so the three callbacks are already registered when the table is built.
    BuildMessageHandlerTable();
}

// Nothing reads the pointer. It exists so that its initialiser runs before the tests and adds the
// environment.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);
} // namespace

std::vector<std::string>& HeardMasterServerMessages()
{
    // Built on the first call, so it can be used whatever the order of static initialisation
    // across files.
    static std::vector<std::string> heard;
    return heard;
}

MasterServerFixture::MasterServerFixture()
{
    HeardMasterServerMessages().clear();
    // Installed before the client exists, so a peer the client asks for is a scripted one, as the
    // cast in QueryPeer requires.
    SetNetworkingKit(&kit);
    msi = static_cast<MasterServerInterface*>(
        CreateObjectFromClassID(kMasterServerInterfaceClassID, 0, kMemBaseObject, kCreateAndRegister));
    listener = &CreateGameObject("Listener", "Transform", "MasterServerListener", nullptr);
}

MasterServerFixture::~MasterServerFixture()
{
    DestroyObjectChecked(listener);
    // Null unless the test called AddNetworkManager.
    if (network != nullptr)
        DestroyEngineObject(network);
    DestroyEngineObject(msi);
    // The kit is a member, so it outlives this body and deletes any peers still in its list
    // afterwards.
    SetNetworkingKit(nullptr);
    HeardMasterServerMessages().clear();
}

TestNetworkManager& MasterServerFixture::AddNetworkManager()
{
    // Meant for one call per fixture, since the destructor destroys just the object this pointer
    // holds.
    network = static_cast<TestNetworkManager*>(
        CreateObjectFromClassID(kTestNetworkManagerID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kNetworkManager, network);
    return *network;
}

NetworkPacket MasterServerPacket(const std::vector<std::uint8_t>& data)
{
    NetworkPacket packet;
    // Equals the kit's default lookupAddress, so the sender matches what a host name lookup
    // answers.
    packet.sender.binaryAddress = 0x0a000001u;
    packet.sender.port = kDefaultMasterServerPort;
    packet.data = data;
    return packet;
}

std::vector<std::uint8_t> Big32(std::uint32_t value)
{
    // Most significant byte first on any host: 0x01020304 gives 1, 2, 3, 4. Each cast keeps the
    // low 8 bits of the shifted value.
    return {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

std::vector<DatabaseColumn> HostTableColumns()
{
    return {{"__rowID", kNumericColumn},     {"__lastPing", kNumericColumn},     {"__address", kBinaryColumn},
            {"__port", kNumericColumn},      {"NAT", kNumericColumn},            {"Game name", kStringColumn},
            {"Connected players", kNumericColumn}, {"Player limit", kNumericColumn}, {"Password protected", kNumericColumn},
            {"IP address", kBinaryColumn},   {"Port", kNumericColumn},           {"Comment", kStringColumn},
            {"GUID", kStringColumn}};
}

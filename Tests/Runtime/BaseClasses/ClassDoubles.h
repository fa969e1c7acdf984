#pragma once
// Stand-ins for the engine classes whose owners are not built here, registered
// with their real class IDs, names and bases so that the registry, the slot
// table and message dispatch see the whole class tree.

#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

template <int ID>
class GlobalManagerDouble : public GlobalGameManager
{
public:
    GlobalManagerDouble(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
};

template <int ID>
class LevelManagerDouble : public LevelGameManager
{
public:
    LevelManagerDouble(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
};

// The entry functions of all doubles, for RegisterAllClasses.
const std::vector<ClassEntryFunction>& GetClassDoubleEntries();

enum DoubleClassID
{
    kTransformID = kTransformClassID,
    kTimeManagerID = kTimeManagerClassID,
    kBehaviourID = kBehaviourClassID,
    kCameraID = kCameraClassID,
    kMeshRendererID = kMeshRendererClassID,
    kRendererID = kRendererClassID,
    kMonoBehaviourID = kMonoBehaviourClassID,
    kAudioBehaviourID = kAudioBehaviourClassID,
    kMasterServerInterfaceID = kMasterServerInterfaceClassID,
};

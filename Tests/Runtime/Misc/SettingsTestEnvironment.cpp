#include "SettingsTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Misc/MiscRegistration.h"

namespace
{
template <int ID>
class AssetDouble : public NamedObject
{
public:
    AssetDouble(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
};

template <int ID>
class ComponentDouble : public Component
{
public:
    ComponentDouble(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
};

template <class T>
Object* ProduceDouble(MemoryLabel label, ObjectCreationMode mode)
{
    return NewObjectWithLabel<T>(label, OVANA_SOURCE_FILE, __LINE__, label, mode);
}

struct DoubleRecord
{
    int classID;
    const char* name;
    int baseClassID;
    ObjectFactory factory; // null: abstract
};

const DoubleRecord kDoubles[] = {
    {8, "Behaviour", 2, nullptr},
    {kMaterialClassID, "Material", 130, &ProduceDouble<AssetDouble<kMaterialClassID>>},
    {kTextureClassID, "Texture", 130, nullptr},
    {kTexture2DClassID, "Texture2D", kTextureClassID, &ProduceDouble<AssetDouble<kTexture2DClassID>>},
    {kMeshClassID, "Mesh", 130, &ProduceDouble<AssetDouble<kMeshClassID>>},
    {kShaderClassID, "Shader", 49, &ProduceDouble<AssetDouble<kShaderClassID>>},
    {49, "TextAsset", 130, &ProduceDouble<AssetDouble<49>>},
    {kMonoBehaviourClassID, "MonoBehaviour", 8, &ProduceDouble<ComponentDouble<kMonoBehaviourClassID>>},
    {kMonoScriptClassID, "MonoScript", 49, &ProduceDouble<AssetDouble<kMonoScriptClassID>>},
    {kFontClassID, "Font", 130, &ProduceDouble<AssetDouble<kFontClassID>>},
};

const DoubleRecord* FindDouble(int classID)
{
    for (const DoubleRecord& record : kDoubles)
    {
        if (record.classID == classID)
            return &record;
    }
    return nullptr;
}

// Registers a double's base first when it is a double not yet known.
void RegisterDouble(const DoubleRecord& record)
{
    if (ClassIDToRTTI(record.classID) != nullptr)
        return;
    if (ClassIDToRTTI(record.baseClassID) == nullptr)
    {
        if (const DoubleRecord* base = FindDouble(record.baseClassID))
            RegisterDouble(*base);
    }
    RegisterNativeClass(record.classID, record.baseClassID, record.name, 64, record.factory, record.factory == nullptr);
}

template <int Index>
void RegisterDoubleAt()
{
    RegisterDouble(kDoubles[Index]);
}

template <int Index>
int DoubleEntry()
{
    RegisterInitializeClass(kDoubles[Index].classID, &RegisterDoubleAt<Index>, nullptr, nullptr, nullptr);
    return kDoubles[Index].classID;
}

template <int... Indexes>
std::vector<ClassEntryFunction> DoubleEntries(std::integer_sequence<int, Indexes...>)
{
    return {&DoubleEntry<Indexes>...};
}

class SettingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
        entries.insert(entries.end(), kMiscEntries, kMiscEntries + kMiscEntryCount);
        const std::vector<ClassEntryFunction> doubles =
            DoubleEntries(std::make_integer_sequence<int, sizeof(kDoubles) / sizeof(kDoubles[0])>());
        entries.insert(entries.end(), doubles.begin(), doubles.end());
        RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
        InitializeObjectModel();
        CallClassInitializeFunctions();
    }

    void TearDown() override { CleanupAllClasses(); }
};

const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new SettingsEnvironment);
} // namespace

HoldingPersistentObjectProvider::~HoldingPersistentObjectProvider()
{
    SetPersistentObjectProvider(nullptr);
    for (Object* object : m_Made)
    {
        if (Object::IDToPointer(object->GetInstanceID()) == object)
            DestroyEngineObject(object);
    }
}

Object* HoldingPersistentObjectProvider::LoadFromActivationQueue(int32_t instanceID)
{
    loads.push_back(instanceID);
    auto found = m_Held.find(instanceID);
    if (found == m_Held.end())
        return nullptr;
    Object* object = CreateObjectFromClassID(found->second, instanceID, kMemBaseObject, kCreateAndRegister);
    if (object != nullptr)
        m_Made.push_back(object);
    return object;
}

#include "SettingsTestEnvironment.h"

#include "Runtime/Misc/MiscRegistration.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
const ClassDoubleRecord kDoubles[] = {
    {8, "Behaviour", 2, nullptr},
    {kMaterialClassID, "Material", 130, &ProduceDouble<NamedObjectDouble<kMaterialClassID>>},
    {kTextureClassID, "Texture", 130, nullptr},
    {kTexture2DClassID, "Texture2D", kTextureClassID, &ProduceDouble<NamedObjectDouble<kTexture2DClassID>>},
    {kMeshClassID, "Mesh", 130, &ProduceDouble<NamedObjectDouble<kMeshClassID>>},
    {kShaderClassID, "Shader", 49, &ProduceDouble<NamedObjectDouble<kShaderClassID>>},
    {49, "TextAsset", 130, &ProduceDouble<NamedObjectDouble<49>>},
    {kMonoBehaviourClassID, "MonoBehaviour", 8, &ProduceDouble<ComponentDouble<kMonoBehaviourClassID>>},
    {kMonoScriptClassID, "MonoScript", 49, &ProduceDouble<NamedObjectDouble<kMonoScriptClassID>>},
    {kFontClassID, "Font", 130, &ProduceDouble<NamedObjectDouble<kFontClassID>>},
};

void StartObjectModel()
{
    ClassEntryTable()
        .Add(kMiscEntries, kMiscEntryCount)
        .Add(ClassDoubleEntries<kDoubles, sizeof(kDoubles) / sizeof(kDoubles[0])>())
        .RegisterAndInitialize();
    CallClassInitializeFunctions();
}

const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kEveryRun, &StartObjectModel, &CleanupAllClasses);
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

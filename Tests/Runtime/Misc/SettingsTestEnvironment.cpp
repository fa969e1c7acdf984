/*
 * Starts the object model for the settings and resource tests and implements the provider that
 * stands in for loading from files. A table of class doubles is registered together with the
 * classes of this area, and a test environment runs that start-up and the final cleanup around the
 * tests. The provider can then create any held class by its ID.
 */
#include "SettingsTestEnvironment.h"

#include "Runtime/Misc/MiscRegistration.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
// A row holds class ID, name, base class and producer. Behaviour and Texture have no producer
// because they serve only as bases. A row may name a base listed further down, as Shader does with
// TextAsset.
const ClassDoubleRecord kDoubles[] = {
    {kBehaviourClassID, "Behaviour", kComponentClassID, nullptr},
    {kMaterialClassID, "Material", kNamedObjectClassID, &ProduceDouble<NamedObjectDouble<kMaterialClassID>>},
    {kTextureClassID, "Texture", kNamedObjectClassID, nullptr},
    {kTexture2DClassID, "Texture2D", kTextureClassID, &ProduceDouble<NamedObjectDouble<kTexture2DClassID>>},
    {kMeshClassID, "Mesh", kNamedObjectClassID, &ProduceDouble<NamedObjectDouble<kMeshClassID>>},
    {kShaderClassID, "Shader", kTextAssetClassID, &ProduceDouble<NamedObjectDouble<kShaderClassID>>},
    {kTextAssetClassID, "TextAsset", kNamedObjectClassID, &ProduceDouble<NamedObjectDouble<kTextAssetClassID>>},
    {kMonoBehaviourClassID, "MonoBehaviour", kBehaviourClassID, &ProduceDouble<ComponentDouble<kMonoBehaviourClassID>>},
    {kMonoScriptClassID, "MonoScript", kTextAssetClassID, &ProduceDouble<NamedObjectDouble<kMonoScriptClassID>>},
    {kFontClassID, "Font", kNamedObjectClassID, &ProduceDouble<NamedObjectDouble<kFontClassID>>},
};

void StartObjectModel()
{
    // Both sets go into one table before anything is initialised, since the doubles and the real
    // classes form one hierarchy.
    ClassEntryTable()
        .Add(kMiscEntries, kMiscEntryCount)
        .Add(ClassDoubleEntries<kDoubles, sizeof(kDoubles) / sizeof(kDoubles[0])>())
        .RegisterAndInitialize();
    CallClassInitializeFunctions();
}

// The initialiser does the work: it adds the environment before main runs, and the pointer is not
// used otherwise.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kEveryRun, &StartObjectModel, &CleanupAllClasses);
} // namespace

HoldingPersistentObjectProvider::~HoldingPersistentObjectProvider()
{
    // Detached first, so that nothing reaches this provider while its objects are being destroyed.
    SetPersistentObjectProvider(nullptr);
    for (Object* object : m_Made)
    {
        if (Object::IDToPointer(object->GetInstanceID()) == object)
            DestroyEngineObject(object);
    }
}

Object* HoldingPersistentObjectProvider::LoadFromActivationQueue(int32_t instanceID)
{
    // Recorded before the lookup, so a request for an ID that is not held counts as well.
    loads.push_back(instanceID);
    auto found = m_Held.find(instanceID);
    if (found == m_Held.end())
        return nullptr;
    Object* object = CreateObjectFromClassID(found->second, instanceID, kMemBaseObject, kCreateAndRegister);
    if (object != nullptr)
        m_Made.push_back(object);
    return object;
}

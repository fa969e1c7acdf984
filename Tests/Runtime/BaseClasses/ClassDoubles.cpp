#include "ClassDoubles.h"

namespace
{
// The ID is used twice, as the record's number and as the template argument of the double, so the
// registered ID and the one an instance reports cannot drift apart.
#define COMPONENT(id, name, base) {id, name, base, &ProduceDouble<ComponentDouble<id>>}
// The base is fixed here because each such double derives from GlobalGameManager.
// GLOBAL(kTimeManagerClassID, "TimeManager") becomes {kTimeManagerClassID, "TimeManager", 6,
// &ProduceDouble<GlobalManagerDouble<kTimeManagerClassID>>}.
#define GLOBAL(id, name) {id, name, 6, &ProduceDouble<GlobalManagerDouble<id>>}
#define LEVEL(id, name) {id, name, 3, &ProduceDouble<LevelManagerDouble<id>>}
#define ASSET(id, name, base) {id, name, base, &ProduceDouble<NamedObjectDouble<id>>}
// With no producer the class can still be a base and be found by name, but creating an object of
// it gives null.
#define ABSTRACT(id, name, base) {id, name, base, nullptr}

// A base may stand below the classes derived from it: MeshRenderer comes before Renderer, and
// AnimationClip long before Motion. Code that walks the table must not take row order for
// registration order. Class lists and counts in the registry tests depend on these rows, so a new
// row means new expected values there.
const ClassDoubleRecord kDoubles[] = {
    COMPONENT(kTransformClassID, "Transform", kComponentClassID),
    GLOBAL(kTimeManagerClassID, "TimeManager"),
    ABSTRACT(kBehaviourClassID, "Behaviour", kComponentClassID),
    GLOBAL(kAudioManagerClassID, "AudioManager"),
    GLOBAL(kInputManagerClassID, "InputManager"),
    COMPONENT(kCameraClassID, "Camera", kBehaviourClassID),
    ASSET(kMaterialClassID, "Material", kNamedObjectClassID),
    COMPONENT(kMeshRendererClassID, "MeshRenderer", kRendererClassID),
    ABSTRACT(kRendererClassID, "Renderer", kComponentClassID),
    ABSTRACT(kTextureClassID, "Texture", kNamedObjectClassID),
    ASSET(kTexture2DClassID, "Texture2D", kTextureClassID),
    LEVEL(kSceneSettingsClassID, "SceneSettings"),
    GLOBAL(kRenderManagerClassID, "RenderManager"),
    COMPONENT(kMeshFilterClassID, "MeshFilter", kComponentClassID),
    ASSET(kMeshClassID, "Mesh", kNamedObjectClassID),
    GLOBAL(kQualitySettingsClassID, "QualitySettings"),
    ASSET(kShaderClassID, "Shader", kTextAssetClassID),
    ASSET(kTextAssetClassID, "TextAsset", kNamedObjectClassID),
    COMPONENT(kRigidbodyClassID, "Rigidbody", kComponentClassID),
    GLOBAL(kPhysicsManagerClassID, "PhysicsManager"),
    ABSTRACT(kColliderClassID, "Collider", kComponentClassID),
    COMPONENT(kMeshColliderClassID, "MeshCollider", kColliderClassID),
    COMPONENT(kBoxColliderClassID, "BoxCollider", kColliderClassID),
    GLOBAL(kAnimationManagerClassID, "AnimationManager"),
    ASSET(kAnimationClipClassID, "AnimationClip", kMotionClassID),
    COMPONENT(kAudioListenerClassID, "AudioListener", kAudioBehaviourClassID),
    COMPONENT(kAudioSourceClassID, "AudioSource", kAudioBehaviourClassID),
    ASSET(kAudioClipClassID, "AudioClip", kNamedObjectClassID),
    ASSET(kRenderTextureClassID, "RenderTexture", kTextureClassID),
    ABSTRACT(kParticleEmitterClassID, "ParticleEmitter", kComponentClassID),
    ASSET(kCubemapClassID, "Cubemap", kTexture2DClassID),
    ASSET(kAvatarClassID, "Avatar", kNamedObjectClassID),
    COMPONENT(kGUILayerClassID, "GUILayer", kBehaviourClassID),
    GLOBAL(kScriptMapperClassID, "ScriptMapper"),
    COMPONENT(kAnimatorClassID, "Animator", kBehaviourClassID),
    GLOBAL(kDelayedCallManagerClassID, "DelayedCallManager"),
    LEVEL(kRenderSettingsClassID, "RenderSettings"),
    COMPONENT(kLightClassID, "Light", kBehaviourClassID),
    COMPONENT(kAnimationClassID, "Animation", kBehaviourClassID),
    COMPONENT(kMonoBehaviourClassID, "MonoBehaviour", kBehaviourClassID),
    ASSET(kMonoScriptClassID, "MonoScript", kTextAssetClassID),
    GLOBAL(kMonoManagerClassID, "MonoManager"),
    COMPONENT(kProjectorClassID, "Projector", kBehaviourClassID),
    COMPONENT(kFlareLayerClassID, "FlareLayer", kBehaviourClassID),
    GLOBAL(kNavMeshLayersClassID, "NavMeshLayers"),
    LEVEL(kHaloManagerClassID, "HaloManager"),
    ASSET(kFontClassID, "Font", kNamedObjectClassID),
    GLOBAL(kPlayerSettingsClassID, "PlayerSettings"),
    COMPONENT(kSphereColliderClassID, "SphereCollider", kColliderClassID),
    COMPONENT(kCapsuleColliderClassID, "CapsuleCollider", kColliderClassID),
    COMPONENT(kSkinnedMeshRendererClassID, "SkinnedMeshRenderer", kRendererClassID),
    GLOBAL(kBuildSettingsClassID, "BuildSettings"),
    GLOBAL(kResourceManagerClassID, "ResourceManager"),
    ASSET(kPreloadDataClassID, "PreloadData", kNamedObjectClassID),
    GLOBAL(kMasterServerInterfaceClassID, "MasterServerInterface"),
    LEVEL(kLightmapSettingsClassID, "LightmapSettings"),
    ABSTRACT(kAudioBehaviourClassID, "AudioBehaviour", kBehaviourClassID),
    LEVEL(kNavMeshSettingsClassID, "NavMeshSettings"),
    COMPONENT(kParticleSystemClassID, "ParticleSystem", kComponentClassID),
    COMPONENT(kParticleSystemRendererClassID, "ParticleSystemRenderer", kRendererClassID),
    COMPONENT(kLODGroupClassID, "LODGroup", kComponentClassID),
    ABSTRACT(kMotionClassID, "Motion", kNamedObjectClassID),
};
// The table's shorthands end with it: the next file of a compiled unit has its own.
#undef COMPONENT
#undef GLOBAL
#undef LEVEL
#undef ASSET
#undef ABSTRACT

// Bases first, as every class's register function does.
void RegisterRealBase(int baseClassID)
{
    // Handles just the bases that are real engine classes. Any other ID falls through without
    // effect, such as kBehaviourClassID, which has a row of its own in the table.
    if (baseClassID == Component::kClassID)
        Component::RegisterNativeClassStatic();
    else if (baseClassID == GlobalGameManager::kClassID)
        GlobalGameManager::RegisterNativeClassStatic();
    else if (baseClassID == LevelGameManager::kClassID)
        LevelGameManager::RegisterNativeClassStatic();
    else if (baseClassID == NamedObject::kClassID)
        NamedObject::RegisterNativeClassStatic();
}

// Taken from the array, so it follows when rows are added. It has to be a constant expression
// because it is passed as a template argument.
constexpr int kDoubleCount = sizeof(kDoubles) / sizeof(kDoubles[0]);
}

const std::vector<ClassEntryFunction>& GetClassDoubleEntries()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls repeat no work.
    static const std::vector<ClassEntryFunction> entries =
        ClassDoubleEntries<kDoubles, kDoubleCount, &RegisterRealBase>();
    return entries;
}

#include "ClassDoubles.h"

namespace
{
#define COMPONENT(id, name, base) {id, name, base, &ProduceDouble<ComponentDouble<id>>}
#define GLOBAL(id, name) {id, name, 6, &ProduceDouble<GlobalManagerDouble<id>>}
#define LEVEL(id, name) {id, name, 3, &ProduceDouble<LevelManagerDouble<id>>}
#define ASSET(id, name, base) {id, name, base, &ProduceDouble<NamedObjectDouble<id>>}
#define ABSTRACT(id, name, base) {id, name, base, nullptr}

const ClassDoubleRecord kDoubles[] = {
    COMPONENT(4, "Transform", 2),          GLOBAL(5, "TimeManager"),
    ABSTRACT(8, "Behaviour", 2),           GLOBAL(11, "AudioManager"),
    GLOBAL(13, "InputManager"),            COMPONENT(20, "Camera", 8),
    ASSET(21, "Material", 130),            COMPONENT(23, "MeshRenderer", 25),
    ABSTRACT(25, "Renderer", 2),           ABSTRACT(27, "Texture", 130),
    ASSET(28, "Texture2D", 27),            LEVEL(29, "SceneSettings"),
    GLOBAL(30, "RenderManager"),           COMPONENT(33, "MeshFilter", 2),
    ASSET(43, "Mesh", 130),                GLOBAL(47, "QualitySettings"),
    ASSET(48, "Shader", 49),               ASSET(49, "TextAsset", 130),
    COMPONENT(54, "Rigidbody", 2),         GLOBAL(55, "PhysicsManager"),
    ABSTRACT(56, "Collider", 2),           COMPONENT(64, "MeshCollider", 56),
    COMPONENT(65, "BoxCollider", 56),      GLOBAL(71, "AnimationManager"),
    ASSET(74, "AnimationClip", 207),       COMPONENT(81, "AudioListener", 180),
    COMPONENT(82, "AudioSource", 180),     ASSET(83, "AudioClip", 130),
    ASSET(84, "RenderTexture", 27),        ABSTRACT(88, "ParticleEmitter", 2),
    ASSET(89, "Cubemap", 28),              ASSET(90, "Avatar", 130),
    COMPONENT(92, "GUILayer", 8),          GLOBAL(94, "ScriptMapper"),
    COMPONENT(95, "Animator", 8),          GLOBAL(98, "DelayedCallManager"),
    LEVEL(104, "RenderSettings"),          COMPONENT(108, "Light", 8),
    COMPONENT(111, "Animation", 8),        COMPONENT(114, "MonoBehaviour", 8),
    ASSET(115, "MonoScript", 49),          GLOBAL(116, "MonoManager"),
    COMPONENT(119, "Projector", 8),        COMPONENT(124, "FlareLayer", 8),
    GLOBAL(126, "NavMeshLayers"),          LEVEL(127, "HaloManager"),
    ASSET(128, "Font", 130),               GLOBAL(129, "PlayerSettings"),
    COMPONENT(135, "SphereCollider", 56),  COMPONENT(136, "CapsuleCollider", 56),
    COMPONENT(137, "SkinnedMeshRenderer", 25), GLOBAL(141, "BuildSettings"),
    GLOBAL(147, "ResourceManager"),        ASSET(150, "PreloadData", 130),
    GLOBAL(155, "MasterServerInterface"),  LEVEL(157, "LightmapSettings"),
    ABSTRACT(180, "AudioBehaviour", 8),    LEVEL(196, "NavMeshSettings"),
    COMPONENT(198, "ParticleSystem", 2),   COMPONENT(199, "ParticleSystemRenderer", 25),
    COMPONENT(205, "LODGroup", 2),         ABSTRACT(207, "Motion", 130),
};

// Bases first, as every class's register function does.
void RegisterRealBase(int baseClassID)
{
    if (baseClassID == Component::kClassID)
        Component::RegisterNativeClassStatic();
    else if (baseClassID == GlobalGameManager::kClassID)
        GlobalGameManager::RegisterNativeClassStatic();
    else if (baseClassID == LevelGameManager::kClassID)
        LevelGameManager::RegisterNativeClassStatic();
    else if (baseClassID == NamedObject::kClassID)
        NamedObject::RegisterNativeClassStatic();
}

constexpr int kDoubleCount = sizeof(kDoubles) / sizeof(kDoubles[0]);
}

const std::vector<ClassEntryFunction>& GetClassDoubleEntries()
{
    static const std::vector<ClassEntryFunction> entries =
        ClassDoubleEntries<kDoubles, kDoubleCount, &RegisterRealBase>();
    return entries;
}

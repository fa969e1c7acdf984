// Writes seed files for SerializedFileFuzzer into the folder given: the demo
// data folder's files, the same scene in the writer's other layouts, script
// assets, render textures and a cube map, materials, a level of renderers for culling,
// a level of mesh renderers (batched, scaled, past the submeshes, without submeshes),
// a level of cameras (one to draw and three that must not: a NaN near
// plane, a zero field of view, a zero viewport) with the render manager,
// a level of colliders with damaged dimensions on and off a rigidbody,
// animation clips, a level of the demo's particle system beside copies
// holding hostile stored values, and a level of the demo's legacy particles
// beside hostile copies over a floor.
#include <cmath>
#include <cstdio>
#include <limits>
#include <cstring>
#include <string>
#include <type_traits>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "DataTools/DataBuilder/BuiltinMeshes.h"
#include "DataTools/DataBuilder/DemoAnimationClips.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoHostileLegacyParticles.h"
#include "DataTools/DataBuilder/DemoHostileParticles.h"
#include "DataTools/DataBuilder/DemoLevelLegacyParticles.h"
#include "DataTools/DataBuilder/DemoLevelParticles.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Tests/TestSupport/StoredFieldSetter.h"

namespace
{
struct SeedLayout
{
    const char* name;
    void (*configure)(SerializedFileWriterOptions& options);
};

const SeedLayout kSeedLayouts[] = {
    {"long-ids", [](SerializedFileWriterOptions& o) { o.longPathIDs = true; }},
    {"version8", [](SerializedFileWriterOptions& o) { o.version = 8; }},
    {"version7", [](SerializedFileWriterOptions& o) { o.version = 7; }},
    {"version5", [](SerializedFileWriterOptions& o) { o.version = 5; }},
    {"version2", [](SerializedFileWriterOptions& o) { o.version = 2; }},
    {"big-endian", [](SerializedFileWriterOptions& o) { o.bigEndian = true; }},
    {"type-trees", [](SerializedFileWriterOptions& o) { o.typeTreeCount = 1; }},
    {"compatible-version", [](SerializedFileWriterOptions& o) { o.engineVersion = "4.0.1f2\n1"; }},
};

// A game object with two components in one file, its tag manager in another.
bool WriteScene(const std::string& folder, const SeedLayout& layout)
{
    SerializedFileWriterOptions options;
    layout.configure(options);
    ObjectFileSet files(options);
    DemoDataBuild build;
    GameObject* gameObject = build.Create<GameObject>();
    Component* first = build.Create<Component>();
    Component* second = build.Create<Component>();
    TagManager* tags = build.Create<TagManager>();
    if (!gameObject || !first || !second || !tags)
        return false;
    gameObject->SetName(layout.name);
    for (Component* component : {first, second})
    {
        gameObject->GetComponentContainerInternal().push_back(
            GameObject::ComponentPair{component->GetClassIDVirtual(), DeferredObjectPtr<Component>(component)});
        component->SetGameObjectInternal(gameObject);
    }
    const std::string scene = std::string(layout.name) + "-level";
    files.AddObject(scene, *gameObject, 1);
    files.AddObject(scene, *first, 2);
    files.AddObject(scene, *second, 40);
    files.AddObject(std::string(layout.name) + "-manager", *tags);
    return files.WriteAll(folder);
}

// A level with culling data: a renderer in the first of two LOD levels and
// the level's SceneSettings, whose occlusion data names that renderer.
bool WriteCullingLevel(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    GameObject* gameObject = build.Create<GameObject>();
    MeshRenderer* renderer = build.Create<MeshRenderer>();
    LODGroup* group = build.Create<LODGroup>();
    SceneSettings* settings = build.Create<SceneSettings>();
    if (!gameObject || !renderer || !group || !settings)
        return false;
    gameObject->SetName("culled");
    for (Component* component : {static_cast<Component*>(renderer), static_cast<Component*>(group)})
    {
        gameObject->GetComponentContainerInternal().push_back(
            GameObject::ComponentPair{component->GetClassIDVirtual(), DeferredObjectPtr<Component>(component)});
        component->SetGameObjectInternal(gameObject);
    }
    LODGroup::LODArray lods(2);
    lods[0].screenRelativeHeight = 0.5f;
    lods[0].renderers.push_back(LODRenderer{PPtr<Renderer>(renderer)});
    lods[1].screenRelativeHeight = 0.1f;
    group->SetLODs(lods);
    const uint32_t objects[] = {0, 1};
    const uint32_t gates[] = {1};
    dynamic_array<uint8_t> occlusion;
    OcclusionData::Write(objects, 2, gates, 1, occlusion);
    settings->SetOcclusionBytes(occlusion.data(), occlusion.size());
    SceneSettings::RendererArray entries;
    entries.push_back(PPtr<Renderer>(renderer));
    settings->SetPVSObjectsArray(entries);
    files.AddObject("culling-level", *gameObject, 1);
    files.AddObject("culling-level", *renderer, 2);
    files.AddObject("culling-level", *group, 3);
    files.AddObject("culling-level", *settings, 4);
    return files.WriteAll(folder);
}

// Mesh renderers on one cube mesh: two small ones (a dynamic batch), one
// scaled non-uniformly, two sharing subset indices (a static batch, one index
// past the submeshes), and one on a mesh without submeshes.
bool WriteMeshLevel(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    Mesh* cube = build.Create<Mesh>();
    Mesh* empty = build.Create<Mesh>();
    if (!cube || !empty)
        return false;
    BuildBuiltinMesh(*cube, kBuiltinCube);
    BuildBuiltinMesh(*empty, kBuiltinCube);
    empty->GetSubMeshes().clear();
    files.AddObject("mesh-level", *cube);
    files.AddObject("mesh-level", *empty);
    const struct
    {
        Mesh* mesh;
        Vector3f scale;
        int subsetIndex; // -1: none
    } objects[] = {
        {cube, Vector3f(1.0f, 1.0f, 1.0f), -1}, {cube, Vector3f(2.0f, 2.0f, 2.0f), -1},
        {cube, Vector3f(1.0f, 3.0f, 0.5f), -1}, {cube, Vector3f(1.0f, 1.0f, 1.0f), 0},
        {cube, Vector3f(1.0f, 1.0f, 1.0f), 5},  {empty, Vector3f(1.0f, 1.0f, 1.0f), -1},
    };
    for (const auto& entry : objects)
    {
        GameObject* gameObject = build.Create<GameObject>();
        Transform* transform = build.Create<Transform>();
        MeshFilter* filter = build.Create<MeshFilter>();
        MeshRenderer* renderer = build.Create<MeshRenderer>();
        if (!gameObject || !transform || !filter || !renderer)
            return false;
        gameObject->SetSelfActiveInternal(true);
        transform->SetLocalScaleWithoutNotification(entry.scale);
        filter->SetSharedMesh(PPtr<Mesh>(entry.mesh));
        renderer->SetMaterialCount(1);
        if (entry.subsetIndex >= 0)
        {
            const uint32_t subset = uint32_t(entry.subsetIndex);
            renderer->SetSubsetIndices(&subset, 1);
        }
        for (Component* component : {static_cast<Component*>(transform), static_cast<Component*>(filter),
                                     static_cast<Component*>(renderer)})
        {
            AttachDemoComponent(*gameObject, *component);
            files.AddObject("mesh-level", *component);
        }
        files.AddObject("mesh-level", *gameObject);
    }
    return files.WriteAll(folder);
}

// Cameras on game objects of their own, each changed from its reset view.
bool WriteCameraLevel(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    RenderManager* manager = build.Create<RenderManager>();
    if (!manager)
        return false;
    struct CameraSeed
    {
        const char* name;
        void (*change)(Camera& camera);
    };
    const CameraSeed seeds[] = {
        {"drawn", [](Camera&) {}},
        {"nan-near", [](Camera& c) { c.SetNear(std::nanf("")); }},
        {"zero-fov", [](Camera& c) { c.SetFov(0.0f); }},
        {"zero-viewport", [](Camera& c) { c.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f)); }},
    };
    int32_t pathID = 1;
    for (const CameraSeed& seed : seeds)
    {
        GameObject* gameObject = build.Create<GameObject>();
        Camera* camera = build.Create<Camera>();
        if (!gameObject || !camera)
            return false;
        gameObject->SetName(seed.name);
        camera->Reset();
        seed.change(*camera);
        gameObject->GetComponentContainerInternal().push_back(
            GameObject::ComponentPair{camera->GetClassIDVirtual(), DeferredObjectPtr<Component>(camera)});
        camera->SetGameObjectInternal(gameObject);
        files.AddObject("camera-level", *gameObject, pathID++);
        files.AddObject("camera-level", *camera, pathID++);
    }
    files.AddObject("camera-manager", *manager);
    return files.WriteAll(folder);
}

// Audio sources with hostile stored values and a listener, each on a game
// object of its own.
bool WriteAudioLevel(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    struct SourceSeed
    {
        const char* name;
        void (*change)(AudioSource& source);
    };
    const SourceSeed seeds[] = {
        {"plain", [](AudioSource&) {}},
        {"nan-distances",
         [](AudioSource& s) {
             StoredFieldSetter minimum("MinDistance", std::nanf("")), maximum("MaxDistance", std::nanf(""));
             s.Transfer(minimum);
             s.Transfer(maximum);
         }},
        {"empty-curves",
         [](AudioSource& s) {
             s.SetRolloffMode(kRolloffCustom);
             s.GetRolloffCurve().SetKeys(nullptr, 0);
             s.GetPanLevelCurve().SetKeys(nullptr, 0);
             s.GetSpreadCurve().SetKeys(nullptr, 0);
         }},
        {"mode-7", [](AudioSource& s) { s.SetRolloffMode(7); }},
    };
    int32_t pathID = 1;
    for (const SourceSeed& seed : seeds)
    {
        GameObject* gameObject = build.Create<GameObject>();
        AudioSource* source = build.Create<AudioSource>();
        if (!gameObject || !source)
            return false;
        gameObject->SetName(seed.name);
        source->Reset();
        seed.change(*source);
        AttachDemoComponent(*gameObject, *source);
        files.AddObject("audio-level", *gameObject, pathID++);
        files.AddObject("audio-level", *source, pathID++);
    }
    GameObject* ear = build.Create<GameObject>();
    AudioListener* listener = build.Create<AudioListener>();
    if (!ear || !listener)
        return false;
    AttachDemoComponent(*ear, *listener);
    files.AddObject("audio-level", *ear, pathID++);
    files.AddObject("audio-level", *listener, pathID++);
    return files.WriteAll(folder);
}

// A script asset (names that are not text among them) and a text asset whose
// bytes need padding.
bool WriteScriptAssets(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    MonoScript* script = build.Create<MonoScript>();
    MonoScript* damaged = build.Create<MonoScript>();
    TextAsset* text = build.Create<TextAsset>();
    if (!script || !damaged || !text)
        return false;
    script->SetName("Mover");
    script->Init("Mover", "Game", "Assembly-CSharp.dll");
    damaged->Init(std::string("Mo\xC3ver", 6), "", "Assembly-CSharp.dll");
    text->SetScriptText("hello");
    files.AddObject("scripts", *script, 1);
    files.AddObject("scripts", *damaged, 2);
    files.AddObject("scripts", *text, 3);
    return files.WriteAll(folder);
}
}

// A lit level: the level's render settings with values beyond their ranges,
// a spot light with a cookie that is not square, a point light with a flat
// cookie and out-of-range settings, and a sun with a huge intensity.
bool WriteLightsLevel(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    RenderSettings* settings = build.Create<RenderSettings>();
    Texture2D* cookie = build.Create<Texture2D>();
    if (!settings || !cookie || !cookie->InitTexture(8, 4, kTexFormatRGBA32, 0, 1))
        return false;
    settings->SetUseFog(true);
    settings->SetFogMode(7);
    settings->SetFogDensity(3.0f);
    settings->SetHaloStrength(-2.0f);
    files.AddObject("lights-level", *settings, 1);
    files.AddObject("lights-level", *cookie, 2);
    const int types[] = {kLightSpot, kLightPoint, kLightDirectional};
    int32_t pathID = 3;
    for (int type : types)
    {
        GameObject* gameObject = build.Create<GameObject>();
        Light* light = build.Create<Light>();
        if (!gameObject || !light)
            return false;
        gameObject->SetSelfActiveInternal(true);
        gameObject->GetComponentContainerInternal().push_back(
            GameObject::ComponentPair{light->GetClassIDVirtual(), DeferredObjectPtr<Component>(light)});
        light->SetGameObjectInternal(gameObject);
        light->SetType(type);
        light->SetCookie(type == kLightDirectional ? nullptr : cookie);
        light->SetSpotAngle(250.0f);
        light->SetRange(-4.0f);
        light->SetIntensity(type == kLightDirectional ? 3e38f : 1.0f);
        light->GetWritableShadowSettings().m_Type = 2;
        light->GetWritableShadowSettings().m_Softness = 0.0f;
        files.AddObject("lights-level", *gameObject, pathID++);
        files.AddObject("lights-level", *light, pathID++);
    }
    return files.WriteAll(folder);
}

// The level's halo manager, a projector with NaN and degenerate settings
// whose material reference names nothing, and a flare layer on the game
// object of the first light.
bool WriteProjectorLevel(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    HaloManager* halos = build.Create<HaloManager>();
    GameObject* gameObject = build.Create<GameObject>();
    Projector* projector = build.Create<Projector>();
    FlareLayer* flares = build.Create<FlareLayer>();
    Light* light = build.Create<Light>();
    if (!halos || !gameObject || !projector || !flares || !light)
        return false;
    gameObject->SetSelfActiveInternal(true);
    for (Component* component : {static_cast<Component*>(projector), static_cast<Component*>(flares),
                                 static_cast<Component*>(light)})
    {
        gameObject->GetComponentContainerInternal().push_back(
            GameObject::ComponentPair{component->GetClassIDVirtual(), DeferredObjectPtr<Component>(component)});
        component->SetGameObjectInternal(gameObject);
    }
    projector->SetNearClipPlane(std::nanf(""));
    projector->SetFarClipPlane(0.0f);
    projector->SetFieldOfView(0.0f);
    projector->SetAspectRatio(-0.0f);
    projector->SetMaterial(PPtr<Material>(9999));
    light->SetDrawHalo(true);
    light->SetRange(-3.0f);
    files.AddObject("projector-level", *halos, 1);
    files.AddObject("projector-level", *gameObject, 2);
    files.AddObject("projector-level", *projector, 3);
    files.AddObject("projector-level", *flares, 4);
    files.AddObject("projector-level", *light, 5);
    return files.WriteAll(folder);
}

// Render textures (a plain one, a cube of other than square size, one of a
// depth format with no depth buffer) and a cube map with its faces.
bool WriteTextureAssets(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    RenderTexture* plain = build.Create<RenderTexture>();
    RenderTexture* cube = build.Create<RenderTexture>();
    RenderTexture* depth = build.Create<RenderTexture>();
    Cubemap* cubemap = build.Create<Cubemap>();
    if (!plain || !cube || !depth || !cubemap || !cubemap->InitTexture(4, 4, kTexFormatRGBA32, 1, 6))
        return false;
    cube->SetWidth(128);
    cube->SetHeight(64);
    cube->SetDimension(kTexDimCUBE);
    depth->SetColorFormat(kRTFormatDepth);
    depth->SetDepthFormat(0);
    files.AddObject("textures", *plain, 1);
    files.AddObject("textures", *cube, 2);
    files.AddObject("textures", *depth, 3);
    files.AddObject("textures", *cubemap, 4);
    return files.WriteAll(folder);
}

// Materials: one with no shader reference (the default shader stands in)
// holding a texture of the file, a float and two colours (one the shader
// does not declare), and an empty one; their maps are where damaged names
// and counts land.
bool WriteMaterialAssets(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    Material* material = build.Create<Material>();
    Material* empty = build.Create<Material>();
    Texture2D* texture = build.Create<Texture2D>();
    if (!material || !empty || !texture || !texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1))
        return false;
    material->SetName("fuzzed material");
    OvanaPropertySheet& saved = material->GetSavedProperties();
    OvanaTexEnv mainTexture;
    mainTexture.texture.SetInstanceID(texture->GetInstanceID());
    mainTexture.scale = Vector2f(2.0f, 2.0f);
    saved.texEnvs[FastPropertyName("_MainTex")] = mainTexture;
    saved.floats[FastPropertyName("_Shininess")] = 0.5f;
    saved.colors[FastPropertyName("_Color")] = ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f);
    saved.colors[FastPropertyName("_NotDeclared")] = ColorRGBAf(2.0f, 2.0f, 2.0f, 1.0f);
    files.AddObject("materials", *material, 1);
    files.AddObject("materials", *empty, 2);
    files.AddObject("materials", *texture, 3);
    return files.WriteAll(folder);
}

// The demo's two clips (plain and compressed rotations) and one whose clip
// constant fills its fixed arrays and holds curves, bindings and deltas.
bool WriteClipAssets(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    AnimationClip* plain = build.Create<AnimationClip>();
    AnimationClip* compressed = build.Create<AnimationClip>();
    AnimationClip* muscle = build.Create<AnimationClip>();
    if (!plain || !compressed || !muscle)
        return false;
    FillDemoAnimationClip(*plain);
    FillDemoAnimationClip(*compressed);
    compressed->SetCompressed(true);
    FillDemoAnimationClip(*muscle);
    vektrum::animation::ClipMuscleConstant* constant = muscle->EnsureMuscleClip();
    if (constant == nullptr || constant->m_Clip.IsNull())
        return false;
    vektrum::memory::ChainedAllocator& arena = muscle->GetMuscleClipAllocator();
    for (int i = 0; i < vektrum::human::kHumanDoFCount; ++i)
        constant->m_DeltaPose.m_DoFArray[i] = 0.01f * float(i);
    for (int i = 0; i < vektrum::animation::kClipIndexCount; i += 3)
        constant->m_IndexArray[i] = i / 3;
    constant->m_DeltaPose.m_GoalArray[2].m_WeightT = 1.0f;
    vektrum::animation::Clip& clip = *constant->m_Clip;
    clip.m_StreamedClip.data.Resize(&arena, 6);
    clip.m_StreamedClip.curveCount = 2;
    clip.m_DenseClip.m_SampleArray.Resize(&arena, 4);
    clip.m_DenseClip.m_CurveCount = 2;
    clip.m_DenseClip.m_FrameCount = 2;
    clip.m_DenseClip.m_SampleRate = 30.0f;
    clip.m_Binding->m_ValueArray.Resize(&arena, 4);
    constant->m_ValueArrayDelta.Resize(&arena, 4);
    constant->m_AdditionalCurveIndexArray.Resize(&arena, 2);
    constant->m_LoopBlend = true;
    files.AddObject("clips", *plain, 1);
    files.AddObject("clips", *compressed, 2);
    files.AddObject("clips", *muscle, 3);
    return files.WriteAll(folder);
}

// Colliders whose stored sizes the kit must refuse (a negative box, a NaN
// sphere, a capsule of negative height) and one sound box, on a rigidbody
// and on a static object.
bool WriteColliderLevel(const std::string& folder)
{
    ObjectFileSet files{SerializedFileWriterOptions()};
    DemoDataBuild build;
    GameObject* moving = build.Create<GameObject>();
    GameObject* still = build.Create<GameObject>();
    Transform* movingTransform = build.Create<Transform>();
    Transform* stillTransform = build.Create<Transform>();
    Rigidbody* body = build.Create<Rigidbody>();
    BoxCollider* negative = build.Create<BoxCollider>();
    SphereCollider* notANumber = build.Create<SphereCollider>();
    CapsuleCollider* shortCapsule = build.Create<CapsuleCollider>();
    BoxCollider* sound = build.Create<BoxCollider>();
    if (!moving || !still || !movingTransform || !stillTransform || !body || !negative || !notANumber ||
        !shortCapsule || !sound)
        return false;
    moving->SetName("moving colliders");
    still->SetName("still colliders");
    negative->SetSize(Vector3f(1.0f, -1.0f, 1.0f));
    notANumber->SetRadius(std::nanf(""));
    shortCapsule->SetHeight(-2.0f);
    const std::vector<Component*> movingParts = {movingTransform, body, negative, notANumber, sound};
    const std::vector<Component*> stillParts = {stillTransform, shortCapsule};
    for (auto& [gameObject, parts] : {std::make_pair(moving, movingParts), std::make_pair(still, stillParts)})
        for (Component* component : parts)
        {
            gameObject->GetComponentContainerInternal().push_back(
                GameObject::ComponentPair{component->GetClassIDVirtual(), DeferredObjectPtr<Component>(component)});
            component->SetGameObjectInternal(gameObject);
        }
    std::int64_t pathID = 1;
    for (Object* object : std::initializer_list<Object*>{moving, still, movingTransform, stillTransform, body, negative,
                                                          notANumber, shortCapsule, sound})
        files.AddObject("collider-level", *object, pathID++);
    return files.WriteAll(folder);
}

// A renderer's stored values a damaged file may hold.
struct HostileRendererCase
{
    const char* name;
    void (*apply)(ParticleSystem&, ParticleSystemRenderer&);
};

const HostileRendererCase kHostileRenderers[] = {
    {"Render mode -1", [](ParticleSystem&, ParticleSystemRenderer& r) { r.SetRenderMode(-1); }},
    {"Render mode 5 sort 9",
     [](ParticleSystem&, ParticleSystemRenderer& r) {
         r.SetRenderMode(5);
         r.SetSortMode(9);
     }},
    // Mesh particles whose references name a system and a game object, not meshes.
    {"Mesh mode, references that are no meshes",
     [](ParticleSystem& s, ParticleSystemRenderer& r) {
         r.SetRenderMode(ParticleSystemRenderer::kMesh);
         r.SetMesh(0, PPtr<Mesh>(s.GetInstanceID()));
         r.SetMesh(2, PPtr<Mesh>(s.GetGameObjectPtr()->GetInstanceID()));
     }},
    {"Stretched, sorted oldest first, endless scales",
     [](ParticleSystem&, ParticleSystemRenderer& r) {
         r.SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
         r.SetSortMode(ParticleSystemRenderer::kSortOldestFirst);
         r.SetVelocityScale(std::numeric_limits<float>::infinity());
         r.SetLengthScale(std::numeric_limits<float>::quiet_NaN());
         r.SetMaxParticleSize(-1.0f);
         r.SetNormalDirection(7.0f);
     }},
};

// A million particles in the first step, drawn in 188 chunks; slowed so that
// each frame is one step (the draws are what is under test, not a million
// particles' steps). A file of its own, so that the other particle seeds'
// inputs stay quick.
void AMillionParticles(ParticleSystem& s, ParticleSystemRenderer& r)
{
    s.GetMainSettings().speed = 0.04f;
    s.GetInitialModule().maxNumParticles = 1000000;
    s.GetInitialModule().startLifetime.SetScalar(100.0f);
    s.GetEmissionModule().rate.SetScalar(1e10f);
    r.SetRenderMode(ParticleSystemRenderer::kVerticalBillboard);
}

// The demo's system and the hostile copies, each on a game object of its
// own with its renderer; renderers with hostile stored values; a system
// drawn with a world-space child that has no renderer of its own.
bool WriteParticleLevel(const std::string& folder)
{
    DemoDataBuild build;
    build.GetFiles().AddFile("particle-level");
    AddDemoParticleSystem(build, "particle-level", "Particles", Vector3f(0.0f, 0.0f, 0.0f));
    AddDemoHostileParticleSystems(build, "particle-level");
    for (const HostileRendererCase& c : kHostileRenderers)
        if (ParticleSystem* system = AddDemoParticleSystem(build, "particle-level", c.name, Vector3f(0.0f, 1.0f, 4.0f)))
            c.apply(*system, *DemoParticleRendererOf(*system));
    ParticleSystem* parent = AddDemoParticleSystem(build, "particle-level", "Parent", Vector3f(1.0f, 0.0f, 5.0f));
    Transform* childTransformPtr = nullptr;
    GameObject* childObject = AddDemoGameObject(build, "particle-level", "World child", childTransformPtr);
    ParticleSystem* child = build.Create<ParticleSystem>();
    if (parent == nullptr || childObject == nullptr || child == nullptr)
        return false;
    // Without a renderer of its own: the parent's draws it, from world space.
    childTransformPtr->SetLocalPositionWithoutNotification(Vector3f(2.0f, 0.0f, 0.0f));
    child->GetMainSettings().moveWithTransform = false;
    child->GetEmissionModule().rate.SetScalar(30.0f);
    AttachDemoComponent(*childObject, *child);
    build.AddObject("particle-level", *child);
    Transform& parentTransform = *FindComponent<Transform>(*parent->GetGameObjectPtr());
    Transform& childTransform = *childTransformPtr;
    parentTransform.GetChildrenInternal().emplace_back();
    parentTransform.GetChildrenInternal().back().SetInstanceIDUnresolved(childTransform.GetInstanceID());
    childTransform.GetParentReferenceInternal().SetInstanceIDUnresolved(parentTransform.GetInstanceID());
    return build.GetFiles().WriteAll(folder);
}

bool WriteMillionParticleLevel(const std::string& folder)
{
    DemoDataBuild build;
    build.GetFiles().AddFile("particle-million-level");
    ParticleSystem* system = AddDemoParticleSystem(build, "particle-million-level", "A million particles",
                                                   Vector3f(0.0f, 0.0f, 8.0f));
    if (system == nullptr)
        return false;
    AMillionParticles(*system, *DemoParticleRendererOf(*system));
    return build.GetFiles().WriteAll(folder);
}

// The demo's "Legacy" (its emitter, animator, world collider and renderer)
// and the hostile copies over their floor.
bool WriteLegacyParticleLevel(const std::string& folder)
{
    DemoDataBuild build;
    build.GetFiles().AddFile("legacy-particle-level");
    if (AddDemoLegacyParticles(build, "legacy-particle-level", true) == nullptr)
        return false;
    AddDemoHostileLegacyParticleSystems(build, "legacy-particle-level");
    return build.GetFiles().WriteAll(folder);
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        PrintfConsole("usage: %s <seed folder>\n", argc > 0 ? argv[0] : "SerializedFileFuzzer-seeds");
        return 2;
    }
    SetLogMainThreadToCurrent();
    // Every class of the player: every stored object the player reads is read here.
    RegisterAllClasses(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InitializeObjectModel();
    CallClassInitializeFunctions();
    bool ok = WriteDemoDataFolder(argv[1]) && WriteScriptAssets(argv[1]) && WriteTextureAssets(argv[1]) &&
              WriteMaterialAssets(argv[1]) && WriteClipAssets(argv[1]) &&
              WriteCullingLevel(argv[1]) && WriteLightsLevel(argv[1]) && WriteProjectorLevel(argv[1]) &&
              WriteMeshLevel(argv[1]) && WriteColliderLevel(argv[1]) &&
              WriteCameraLevel(argv[1]) && WriteAudioLevel(argv[1]) && WriteParticleLevel(argv[1]) &&
              WriteMillionParticleLevel(argv[1]) && WriteLegacyParticleLevel(argv[1]);
    for (const SeedLayout& layout : kSeedLayouts)
        ok = WriteScene(argv[1], layout) && ok;
    return ok ? 0 : 1;
}

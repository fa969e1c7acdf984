/*
 * Builds the lists the player starts from: modules, class entries and the script interface's
 * internal-call families. kModules is the one source; the class and family lists are gathered from
 * it, put in the order of two fixed tables and kept in static vectors built on first use, so the
 * pointers handed out stay valid. Installing walks the modules upward and then hands the families
 * over; uninstalling walks them downward. A smaller pair of functions does the same for just the
 * modules that carry script bindings. The last table reports which services have a real
 * implementation behind them.
 */
#include "Classes/ClassRegistration.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationRegistration.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Mono/ScriptCollisionConverter.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/FontBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GUIBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ParticleBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/PhysicsBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Filters/Misc/FontGlyphSource.h"
#include "Runtime/Filters/Misc/FontRegistration.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Module/GfxDeviceModule.h"
#include "Runtime/GfxDevice/CaptureServices.h"
#include "Runtime/GfxDevice/CursorSource.h"
#include "Runtime/GfxDevice/GUIRepaint.h"
#include "Runtime/GfxDevice/GUITextureDrawing.h"
#include "Runtime/GfxDevice/LightmapServices.h"
#include "Runtime/GfxDevice/MovieTextureServices.h"
#include "Runtime/GfxDevice/RendererServices.h"
#include "Runtime/GfxDevice/SceneRegistryServices.h"
#include "Runtime/GfxDevice/ShaderRuntime.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/GfxDevice/BatchRenderer/BatchRenderer.h"
#include "Runtime/Filters/CreatePrimitive.h"
#include "Runtime/Filters/Mesh/PhysicsCookingKit.h"
#include "Runtime/Graphics/Texture/RenderManagerQuery.h"
#include "Runtime/Input/MouseEmulation.h"
#include "Runtime/Shaders/MaterialShaderHost.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamFileOpener.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/Module/InputModule.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/AudioServices.h"
#include "Runtime/Misc/LevelLoader.h"
#include "Runtime/Misc/LevelRandomGenerators.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Misc/PreloadRegistration.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Network/DownloadWebStreams.h"
#include "Runtime/Network/NetworkingKit.h"
#include "Runtime/Network/NetworkRegistration.h"
#include "Runtime/Shaders/Asset/ShadersRegistration.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Utilities/LogAssert.h"
#include "PlatformDependent/CommonWebPlugin/WebPluginRegistration.h"
#include "PlatformDependent/Linux/GameCenterModule.h"
#include "PlatformDependent/Linux/GameServicesKit.h"
#include "PlatformDependent/Linux/SocialBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AnimationBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AudioBindings.h"

// The entry functions of the built classes the class order names.
DECLARE_CLASS_ENTRY(GameObject)
DECLARE_CLASS_ENTRY(Component)
DECLARE_CLASS_ENTRY(LevelGameManager)
DECLARE_CLASS_ENTRY(Transform)
DECLARE_CLASS_ENTRY(Behaviour)
DECLARE_CLASS_ENTRY(GameManager)
DECLARE_CLASS_ENTRY(EditorExtension)
DECLARE_CLASS_ENTRY(Camera)
DECLARE_CLASS_ENTRY(Material)
DECLARE_CLASS_ENTRY(MeshRenderer)
DECLARE_CLASS_ENTRY(Renderer)
DECLARE_CLASS_ENTRY(Texture)
DECLARE_CLASS_ENTRY(Texture2D)
DECLARE_CLASS_ENTRY(SceneSettings)
DECLARE_CLASS_ENTRY(MeshFilter)
DECLARE_CLASS_ENTRY(Mesh)
DECLARE_CLASS_ENTRY(Shader)
DECLARE_CLASS_ENTRY(TextAsset)
DECLARE_CLASS_ENTRY(AnimationClip)
DECLARE_CLASS_ENTRY(AudioClip)
DECLARE_CLASS_ENTRY(AudioListener)
DECLARE_CLASS_ENTRY(AudioSource)
DECLARE_CLASS_ENTRY(AudioBehaviour)
DECLARE_CLASS_ENTRY(Cubemap)
DECLARE_CLASS_ENTRY(GUILayer)
DECLARE_CLASS_ENTRY(RenderSettings)
DECLARE_CLASS_ENTRY(Light)
DECLARE_CLASS_ENTRY(Animation)
DECLARE_CLASS_ENTRY(MonoBehaviour)
DECLARE_CLASS_ENTRY(MonoScript)
DECLARE_CLASS_ENTRY(Projector)
DECLARE_CLASS_ENTRY(FlareLayer)
DECLARE_CLASS_ENTRY(HaloManager)
DECLARE_CLASS_ENTRY(Font)
DECLARE_CLASS_ENTRY(NamedObject)
DECLARE_CLASS_ENTRY(SkinnedMeshRenderer)
DECLARE_CLASS_ENTRY(LightmapSettings)
DECLARE_CLASS_ENTRY(Motion)
DECLARE_CLASS_ENTRY(PreloadData)
DECLARE_CLASS_ENTRY(LODGroup)
DECLARE_CLASS_ENTRY(RenderTexture)
DECLARE_CLASS_ENTRY(TimeManager)
DECLARE_CLASS_ENTRY(AudioManager)
DECLARE_CLASS_ENTRY(InputManager)
DECLARE_CLASS_ENTRY(RenderManager)
DECLARE_CLASS_ENTRY(QualitySettings)
DECLARE_CLASS_ENTRY(NotificationManager)
DECLARE_CLASS_ENTRY(AnimationManager)
DECLARE_CLASS_ENTRY(TagManager)
DECLARE_CLASS_ENTRY(ScriptMapper)
DECLARE_CLASS_ENTRY(DelayedCallManager)
DECLARE_CLASS_ENTRY(MonoManager)
DECLARE_CLASS_ENTRY(PlayerSettings)
DECLARE_CLASS_ENTRY(BuildSettings)
DECLARE_CLASS_ENTRY(ResourceManager)
DECLARE_CLASS_ENTRY(MasterServerInterface)
DECLARE_CLASS_ENTRY(Rigidbody)
DECLARE_CLASS_ENTRY(PhysicsManager)
DECLARE_CLASS_ENTRY(ParticleSystem)
DECLARE_CLASS_ENTRY(ParticleSystemRenderer)
DECLARE_CLASS_ENTRY(Collider)
DECLARE_CLASS_ENTRY(MeshCollider)
DECLARE_CLASS_ENTRY(BoxCollider)
DECLARE_CLASS_ENTRY(SphereCollider)
DECLARE_CLASS_ENTRY(CapsuleCollider)
DECLARE_CLASS_ENTRY(ParticleEmitter)

namespace
{
// The class's place in the registry comes from kClassOrder, where it stands fourth, not from this
// array or its module's row.
const ClassEntryFunction kGraphicsEntries[] = {&RegisterClass_Transform};
// The two null pointers mean there is nothing to install or undo, and the loops below skip them.
// The family fields are left out and so start as null and zero, which also keeps this module out
// of the script-bindings pair.
const EngineModule kGraphicsModule = {"Graphics", kGraphicsEntries,
                                      sizeof(kGraphicsEntries) / sizeof(kGraphicsEntries[0]), nullptr, nullptr};

// One row per area, lowest first; a new area adds its row.
const EngineModule* const kModules[] = {
    &kBaseClassesModule, &kGraphicsModule, &kInputModule,   &kGameCodeModule,   &kMiscModule,       &kNetworkModule,
    &kGfxDeviceModule,   &kFiltersModule,  &kFontModule, &kCameraModule,  &kPreloadModule,   &kWebPluginModule, &kIMGUIModule,
    &kMonoModule,        &kShadersModule,  &kAnimationModule, &kDynamicsModule, &kAudioModule, &kParticleSystemModule, &kGameCenterModule,
    // The script bindings, one library per area, above the areas and the host.
    &kObjectBindingsModule, &kFontBindingsModule, &kRenderBindingsModule, &kGUIBindingsModule,
    &kSocialBindingsModule, &kPhysicsBindingsModule, &kAnimationBindingsModule, &kAudioBindingsModule,
    &kParticleBindingsModule,
};
// Kept as a signed int, because the uninstall loops count down and end when the index falls to -1.
const int kModuleCount = sizeof(kModules) / sizeof(kModules[0]);

// The order the class registry is handed the classes in: the engine's class
// list, with the classes not built yet left out. A built class missing here
// (the managers' base GlobalGameManager, and the player's own legacy
// particle classes) is handed over after these.
const ClassEntryFunction kClassOrder[] = {
    &RegisterClass_GameObject, &RegisterClass_Component, &RegisterClass_LevelGameManager, &RegisterClass_Transform,
    &RegisterClass_Behaviour, &RegisterClass_GameManager, &RegisterClass_EditorExtension, &RegisterClass_Camera,
    &RegisterClass_Material, &RegisterClass_MeshRenderer, &RegisterClass_Renderer, &RegisterClass_Texture,
    &RegisterClass_Texture2D, &RegisterClass_SceneSettings, &RegisterClass_MeshFilter, &RegisterClass_Mesh,
    &RegisterClass_Shader, &RegisterClass_TextAsset, &RegisterClass_Rigidbody, &RegisterClass_Collider,
    &RegisterClass_MeshCollider, &RegisterClass_BoxCollider, &RegisterClass_AnimationClip,
    &RegisterClass_AudioListener, &RegisterClass_AudioSource, &RegisterClass_AudioClip, &RegisterClass_Cubemap, &RegisterClass_GUILayer,
    &RegisterClass_RenderSettings, &RegisterClass_Light, &RegisterClass_Animation, &RegisterClass_MonoBehaviour, &RegisterClass_MonoScript,
    &RegisterClass_Projector, &RegisterClass_FlareLayer, &RegisterClass_HaloManager, &RegisterClass_Font,
    &RegisterClass_NamedObject, &RegisterClass_SphereCollider, &RegisterClass_CapsuleCollider,
    &RegisterClass_SkinnedMeshRenderer, &RegisterClass_LightmapSettings,
    &RegisterClass_AudioBehaviour, &RegisterClass_ParticleSystemRenderer, &RegisterClass_Motion, &RegisterClass_PreloadData, &RegisterClass_LODGroup, &RegisterClass_PhysicsManager, &RegisterClass_RenderTexture, &RegisterClass_ParticleSystem, &RegisterClass_TimeManager, &RegisterClass_AudioManager, &RegisterClass_InputManager,
    &RegisterClass_RenderManager, &RegisterClass_QualitySettings, &RegisterClass_NotificationManager,
    &RegisterClass_AnimationManager, &RegisterClass_TagManager, &RegisterClass_ScriptMapper, &RegisterClass_DelayedCallManager,
    &RegisterClass_MonoManager, &RegisterClass_PlayerSettings, &RegisterClass_BuildSettings,
    &RegisterClass_ResourceManager, &RegisterClass_MasterServerInterface, &RegisterClass_ParticleEmitter,
};

// Merges what the modules carry with kClassOrder: the modules decide which classes are present,
// the table decides their order. If the modules give Camera, GameObject and then a class the table
// lacks, the result is GameObject, Camera and the unlisted class.
const std::vector<ClassEntryFunction>& AllEntries()
{
    // Built once, on the first call, and not changed afterwards. GetPlayerClassEntries hands out a
    // pointer into this vector, so adding to it later could move the storage from under its users.
    static const std::vector<ClassEntryFunction> entries = [] {
        std::vector<ClassEntryFunction> built;
        // A module without classes may have a null array and a count of 0; adding 0 to a null
        // pointer is allowed in C++, so the range is simply empty.
        for (const EngineModule* module : kModules)
            built.insert(built.end(), module->classEntries, module->classEntries + module->classEntryCount);
        std::vector<ClassEntryFunction> ordered;
        // Functions are compared by address. A listed class that no module carries is skipped, so
        // it does not reach the registry even though its entry function is declared above.
        for (ClassEntryFunction entry : kClassOrder)
            if (std::find(built.begin(), built.end(), entry) != built.end())
                ordered.push_back(entry);
        // Appends the leftovers in module order. The search runs over the growing result, so an
        // unlisted entry that two modules both carry goes in once.
        for (ClassEntryFunction entry : built)
            if (std::find(ordered.begin(), ordered.end(), entry) == ordered.end())
                ordered.push_back(entry);
        return ordered;
    }();
    return entries;
}

// The script interface's classes in the order the runtime is told of their
// internal calls; the bindings libraries' families are bound in this order,
// whichever module carries them (a family of a class missing here goes last).
const char* const kScriptClassOrder[] = {
    "OvanaEngine.AnimationState", "OvanaEngine.Animation", "OvanaEngine.AnimationCurve", "OvanaEngine.AnimationClip",
    "OvanaEngine.AnimationEvent", "OvanaEngine.Animator", "OvanaEngine.AssetBundleCreateRequest",
    "OvanaEngine.Resources", "OvanaEngine.ScriptableObject", "OvanaEngine.Coroutine", "OvanaEngine.PlayerPrefs",
    "OvanaEngine.AudioSource", "OvanaEngine.AudioListener", "OvanaEngine.AudioClip", "OvanaEngine.LayerMask",
    "OvanaEngine.SocialPlatforms.GameCenter.GcLeaderboard",
    "OvanaEngine.SocialPlatforms.GameCenter.GameCenterPlatform", "OvanaEngine.GUILayer", "OvanaEngine.Font",
    "OvanaEngine.GL", "OvanaEngine.RenderTexture", "OvanaEngine.Screen", "OvanaEngine.Graphics",
    "OvanaEngine.ParticleEmitter", "OvanaEngine.Renderer", "OvanaEngine.Material", "OvanaEngine.SkinnedMeshRenderer",
    "OvanaEngine.Mesh", "OvanaEngine.Texture2D", "OvanaEngine.Texture", "OvanaEngine.Gradient", "OvanaEngine.GUI",
    "OvanaEngine.GUILayoutUtility", "OvanaEngine.GUIClip", "OvanaEngine.GUIUtility",
    "OvanaEngine.TouchScreenKeyboard", "OvanaEngine.GUISettings", "OvanaEngine.GUIStyle", "OvanaEngine.RectOffset",
    "OvanaEngine.GUIStyleState", "OvanaEngine.Event", "OvanaEngine.Gizmos", "OvanaEngine.iPhoneKeyboard",
    "OvanaEngine.Matrix4x4", "OvanaEngine.Quaternion", "OvanaEngine.Vector3", "OvanaEngine.BoxCollider",
    "OvanaEngine.Collider", "OvanaEngine.Rigidbody", "OvanaEngine.Physics", "OvanaEngine.TextAsset",
    "OvanaEngine.OvanaLogWriter", "OvanaEngine.AsyncOperation", "OvanaEngine.Application", "OvanaEngine.Behaviour",
    "OvanaEngine.Camera", "OvanaEngine.Debug", "OvanaEngine.MonoBehaviour", "OvanaEngine.Input",
    "OvanaEngine.Object", "OvanaEngine.Component", "OvanaEngine.GameObject", "OvanaEngine.Transform",
    "OvanaEngine.Time", "OvanaEngine.Random",
};

// Every module's families, class by class in the script interface's order.
const std::vector<const InternalCallFamily*>& AllInternalCallFamilies()
{
    // Built once on first use, like the class list. The vector holds pointers, so the families
    // themselves stay with their modules.
    static const std::vector<const InternalCallFamily*> families = [] {
        const int classCount = static_cast<int>(sizeof(kScriptClassOrder) / sizeof(kScriptClassOrder[0]));
        // Gives a family's rank from its exact, case-sensitive name: "OvanaEngine.AnimationState"
        // ranks 0 and "OvanaEngine.Animation" 1, and the shared beginning does not make them
        // match. A misspelt name on either side raises no message; it moves the family to the end.
        auto positionOf = [classCount](const InternalCallFamily* family) {
            for (int i = 0; i < classCount; ++i)
                if (std::strcmp(family->name, kScriptClassOrder[i]) == 0)
                    return i;
            // One past the last valid index, so unlisted families sort behind the listed ones and
            // tie with each other.
            return classCount;
        };
        std::vector<const InternalCallFamily*> ordered;
        // Empty slots in a module's family array are passed over, so the comparison below can read
        // each name without a null check.
        for (const EngineModule* module : kModules)
            for (int i = 0; i < module->internalCallFamilyCount; ++i)
                if (module->internalCallFamilies[i] != nullptr)
                    ordered.push_back(module->internalCallFamilies[i]);
        // The sort has to be stable: families of one class share a rank, as do the unlisted ones,
        // and they keep the order of their modules and of their places in the module's array. A
        // plain sort could leave them in any order.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const InternalCallFamily* a, const InternalCallFamily* b) { return positionOf(a) < positionOf(b); });
        return ordered;
    }();
    return families;
}

void AddPlayerInternalCallFamilies()
{
    // A reference into the static list, not a copy, so the array passed on outlives this call.
    const std::vector<const InternalCallFamily*>& families = AllInternalCallFamilies();
    // Registered when the runtime starts (after the installs).
    AddInternalCallFamilies(families.data(), static_cast<int>(families.size()));
}

struct ServiceRow
{
    const char* name;
    // Called anew at each report, so the answer is the state at that moment. The lambdas in the
    // table convert to this plain pointer because they capture nothing; they serve where the check
    // needs a fixed argument.
    bool (*isInstalled)();
};

// A device of the Null renderer (the idle one, or a NullGfxDevice standing
// in for a missing context) draws nothing.
bool IsRealGfxDevice()
{
    // The order matters: the renderer is asked for only once a device is known to exist. No device
    // and a Null device both count as not real.
    return IsGfxDevice() && GetGfxDevice().GetRenderer() != kGfxRendererNull;
}

// Every service behind an interface with a Null implementation.
const ServiceRow kServices[] = {
    {"scripting host", &IsScriptingHostInstalled},
    {"shader runtime", &IsShaderRuntimeInstalled},
    {"textures", &IsTextureServicesInstalled},
    {"movie textures", &IsMovieTextureServicesInstalled},
    {"renderers", &IsRendererServicesInstalled},
    {"LOD and scene registry", &IsSceneRegistryServicesInstalled},
    {"capture", &IsCaptureServicesInstalled},
    {"GUI textures", &IsGUITextureDrawingInstalled},
    {"cursor", &IsCursorSourceInstalled},
    {"lightmaps", &IsLightmapServicesInstalled},
    {"GUI repaint", &IsGUIRepaintInstalled},
    {"font glyphs", &IsFontGlyphSourceInstalled},
    {"camera scripts", &IsCameraScriptServicesInstalled},
    {"GUI scripts", &IsGUIScriptServicesInstalled},
    {"audio scripts", &IsAudioScriptServicesInstalled},
    {"script render callbacks", &IsScriptRenderCallbacksInstalled},
    {"script GUI callbacks", &IsScriptGUICallbacksInstalled},
    {"audio", &IsAudioServicesInstalled},
    {"mesh batches", [] { return IsBatchGroupRendererInstalled(kRendererMesh); }},
    {"particle batches", [] { return IsBatchGroupRendererInstalled(kRendererParticleSystem); }},
    {"render manager query", &IsRenderManagerQueryInstalled},
    {"skybox material", &IsSkyboxMaterialSourceInstalled},
    {"depth texture shaders", &IsDepthTextureShadersInstalled},
    {"material shaders", &IsMaterialShaderHostInstalled},
    {"physics cooking", &IsPhysicsSDKInstalled},
    {"physics kit", &IsPhysicsKitServiceInstalled},
    {"raycast interface", &IsRaycastInterfaceInstalled},
    {"particle jobs", &IsParticleJobsServiceInstalled},
    {"primitive colliders", &IsPrimitiveCollidersInstalled},
    {"script collisions", &IsScriptCollisionConverterInstalled},
    {"web stream files", &IsWebStreamFileOpenerInstalled},
    {"web stream downloads", &IsDownloadWebStreamsInstalled},
    {"networking kit", &IsNetworkingKitInstalled},
    {"emulated mouse events", &IsEmulatedMouseEventQueueInstalled},
    {"game object hierarchy", &IsGameObjectHierarchyInstalled},
    {"application shell", &IsApplicationShellInstalled},
    {"level loader", &IsLevelLoaderInstalled},
    {"game services", &IsGameServicesKitInstalled},
    {"level random generators", &IsLevelRandomGeneratorsInstalled},
    {"graphics device", &IsRealGfxDevice},
};
} // namespace

// Goes together with GetPlayerClassEntryCount: both read the same list, so the count fits the
// array. The caller does not own the memory and must not free it.
const ClassEntryFunction* GetPlayerClassEntries()
{
    return AllEntries().data();
}

int GetPlayerClassEntryCount()
{
    return static_cast<int>(AllEntries().size());
}

// The array has kModuleCount entries and no null end marker, so walk it with GetPlayerModuleCount.
const EngineModule* const* GetPlayerModules()
{
    return kModules;
}

int GetPlayerModuleCount()
{
    return kModuleCount;
}

// The pointer and the count come from one list, already in the script interface's order. If the
// list does not exist yet, the first use below builds it and the second only reads it.
const InternalCallFamily* const* GetPlayerInternalCallFamilies(int& count)
{
    count = static_cast<int>(AllInternalCallFamilies().size());
    return AllInternalCallFamilies().data();
}

// Runs upward through the table, so an area's install finds the lower areas already installed. For
// that reason a new module's row must stand after the rows it builds on.
void InstallPlayerModules()
{
    for (const EngineModule* module : kModules)
        if (module->install != nullptr)
            module->install();
    // The families must be handed over before the managed runtime starts, since that is when they
    // are registered.
    AddPlayerInternalCallFamilies();
}

// The mirror of InstallPlayerModules: the top area goes first, while the lower ones it may use are
// still installed. The internal-call families are not taken back here.
void UninstallPlayerModules()
{
    for (int i = kModuleCount - 1; i >= 0; --i)
        if (kModules[i]->uninstall != nullptr)
            kModules[i]->uninstall();
}

// The partial start for script bindings: modules that declare at least one family run their
// install and the rest are left alone, so services installed by those others stay as they were.
void InstallPlayerScriptBindings()
{
    for (const EngineModule* module : kModules)
    {
        if (module->internalCallFamilyCount == 0)
            continue;
        if (module->install != nullptr)
            module->install();
    }
    // The full list fits the partial start too, because a module skipped above has no families in
    // it.
    AddPlayerInternalCallFamilies();
}

// Applies the same family test as InstallPlayerScriptBindings, so it reaches the modules that one
// chose and no others. Keep the two paired: UninstallPlayerModules after the partial start would
// also call uninstall on modules that were not installed.
void UninstallPlayerScriptBindings()
{
    for (int i = kModuleCount - 1; i >= 0; --i)
        if (kModules[i]->internalCallFamilyCount > 0 && kModules[i]->uninstall != nullptr)
            kModules[i]->uninstall();
}

// The answers depend on when it is called: the graphics device row, for one, says Null until a
// device with a real renderer has been made.
void ReportPlayerServices()
{
    for (const ServiceRow& service : kServices)
        PrintfConsole("Service %s: %s\n", service.name, service.isInstalled() ? "real" : "Null");
}

// Start-up registration: the player's native classes reach the registry in
// the engine's class order under the highest class ID 221 (the player's own
// legacy particle classes after it), and the internal
// calls are bound class by class in the script interface's order, each class
// with at most its number of calls and no call twice. Both tests print what
// is still owed (classes and calls not built yet).
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/MonoRuntime.h"

namespace
{
// The ID is what gets compared; the name serves the messages and the list of owed classes.
struct OrderedClass
{
    const char* name;
    int classID;
};

// The index in this table is a class's rank. The test compares ranks, not positions, so a class
// that is not registered leaves a gap without failing, while one registered ahead of an earlier
// entry fails. The IDs are in no numeric order to sort by.
const OrderedClass kClassOrder[] = {
    {"GameObject", kGameObjectClassID},
    {"Component", kComponentClassID},
    {"LevelGameManager", kLevelGameManagerClassID},
    {"Transform", kTransformClassID},
    {"Behaviour", kBehaviourClassID},
    {"GameManager", kGameManagerClassID},
    {"EditorExtension", kEditorExtensionClassID},
    {"Camera", kCameraClassID},
    {"Material", kMaterialClassID},
    {"MeshRenderer", kMeshRendererClassID},
    {"Renderer", kRendererClassID},
    {"Texture", kTextureClassID},
    {"Texture2D", kTexture2DClassID},
    {"SceneSettings", kSceneSettingsClassID},
    {"MeshFilter", kMeshFilterClassID},
    {"Mesh", kMeshClassID},
    {"Shader", kShaderClassID},
    {"TextAsset", kTextAssetClassID},
    {"Rigidbody", kRigidbodyClassID},
    {"Collider", kColliderClassID},
    {"MeshCollider", kMeshColliderClassID},
    {"BoxCollider", kBoxColliderClassID},
    {"AnimationClip", kAnimationClipClassID},
    {"AudioListener", kAudioListenerClassID},
    {"AudioSource", kAudioSourceClassID},
    {"AudioClip", kAudioClipClassID},
    {"Cubemap", kCubemapClassID},
    {"Avatar", kAvatarClassID},
    {"GUILayer", kGUILayerClassID},
    {"Animator", kAnimatorClassID},
    {"RenderSettings", kRenderSettingsClassID},
    {"Light", kLightClassID},
    {"Animation", kAnimationClassID},
    {"MonoBehaviour", kMonoBehaviourClassID},
    {"MonoScript", kMonoScriptClassID},
    {"Projector", kProjectorClassID},
    {"FlareLayer", kFlareLayerClassID},
    {"HaloManager", kHaloManagerClassID},
    {"Font", kFontClassID},
    {"NamedObject", kNamedObjectClassID},
    {"SphereCollider", kSphereColliderClassID},
    {"CapsuleCollider", kCapsuleColliderClassID},
    {"SkinnedMeshRenderer", kSkinnedMeshRendererClassID},
    {"LightmapSettings", kLightmapSettingsClassID},
    {"AudioBehaviour", kAudioBehaviourClassID},
    {"NavMeshSettings", kNavMeshSettingsClassID},
    {"ParticleSystemRenderer", kParticleSystemRendererClassID},
    {"Motion", kMotionClassID},
    {"PreloadData", kPreloadDataClassID},
    {"LODGroup", kLODGroupClassID},
    {"PhysicsManager", kPhysicsManagerClassID},
    {"RenderTexture", kRenderTextureClassID},
    {"ParticleSystem", kParticleSystemClassID},
    {"TimeManager", kTimeManagerClassID},
    {"AudioManager", kAudioManagerClassID},
    {"InputManager", kInputManagerClassID},
    {"RenderManager", kRenderManagerClassID},
    {"QualitySettings", kQualitySettingsClassID},
    {"NotificationManager", kNotificationManagerClassID},
    {"AnimationManager", kAnimationManagerClassID},
    {"TagManager", kTagManagerClassID},
    {"ScriptMapper", kScriptMapperClassID},
    {"DelayedCallManager", kDelayedCallManagerClassID},
    {"MonoManager", kMonoManagerClassID},
    {"NavMeshLayers", kNavMeshLayersClassID},
    {"PlayerSettings", kPlayerSettingsClassID},
    {"BuildSettings", kBuildSettingsClassID},
    {"ResourceManager", kResourceManagerClassID},
    {"MasterServerInterface", kMasterServerInterfaceClassID},
    {"ParticleEmitter", kParticleEmitterClassID},
};

// Used by two tables: in kInternalCallOrder the count is the most calls a class may bind, in
// kBeyondTheCount the number allowed on top of that.
struct ScriptClassCalls
{
    const char* name;
    int count;
};

// Calls bound beyond a class's count: the image filters' blits and the
// getters scripts read back (the renderer's switch, the collider's trigger
// flag, the time scale).
const ScriptClassCalls kBeyondTheCount[] = {{"OvanaEngine.Graphics", 2},
                                            {"OvanaEngine.Renderer", 1},
                                            {"OvanaEngine.Collider", 1},
                                            {"OvanaEngine.Time", 1}};

// As with the classes, the index is the rank. Names must equal the family names exactly, since
// they are looked up as strings. The counts add up to the 615 checked at the end of the calls'
// test, so a changed count or a new row changes that number too.
const ScriptClassCalls kInternalCallOrder[] = {
    {"OvanaEngine.AnimationState", 12},
    {"OvanaEngine.Animation", 35},
    {"OvanaEngine.AnimationCurve", 16},
    {"OvanaEngine.AnimationClip", 13},
    {"OvanaEngine.AnimationEvent", 6},
    {"OvanaEngine.Animator", 1},
    {"OvanaEngine.AssetBundleCreateRequest", 1},
    {"OvanaEngine.Resources", 2},
    {"OvanaEngine.ScriptableObject", 1},
    {"OvanaEngine.Coroutine", 1},
    {"OvanaEngine.PlayerPrefs", 2},
    {"OvanaEngine.AudioSource", 16},
    {"OvanaEngine.AudioListener", 1},
    {"OvanaEngine.AudioClip", 9},
    {"OvanaEngine.LayerMask", 1},
    {"OvanaEngine.SocialPlatforms.GameCenter.GcLeaderboard", 4},
    {"OvanaEngine.SocialPlatforms.GameCenter.GameCenterPlatform", 18},
    {"OvanaEngine.GUILayer", 1},
    {"OvanaEngine.Font", 9},
    {"OvanaEngine.GL", 7},
    {"OvanaEngine.RenderTexture", 2},
    {"OvanaEngine.Screen", 3},
    {"OvanaEngine.Graphics", 1},
    {"OvanaEngine.ParticleEmitter", 1},
    {"OvanaEngine.Renderer", 6},
    {"OvanaEngine.Material", 15},
    {"OvanaEngine.SkinnedMeshRenderer", 13},
    {"OvanaEngine.Mesh", 41},
    {"OvanaEngine.Texture2D", 4},
    {"OvanaEngine.Texture", 2},
    {"OvanaEngine.Gradient", 1},
    {"OvanaEngine.GUI", 34},
    {"OvanaEngine.GUILayoutUtility", 2},
    {"OvanaEngine.GUIClip", 7},
    {"OvanaEngine.GUIUtility", 18},
    {"OvanaEngine.TouchScreenKeyboard", 4},
    {"OvanaEngine.GUISettings", 1},
    {"OvanaEngine.GUIStyle", 32},
    {"OvanaEngine.RectOffset", 14},
    {"OvanaEngine.GUIStyleState", 6},
    {"OvanaEngine.Event", 28},
    {"OvanaEngine.Gizmos", 6},
    {"OvanaEngine.iPhoneKeyboard", 1},
    {"OvanaEngine.Matrix4x4", 1},
    {"OvanaEngine.Quaternion", 7},
    {"OvanaEngine.Vector3", 2},
    {"OvanaEngine.BoxCollider", 4},
    {"OvanaEngine.Collider", 3},
    {"OvanaEngine.Rigidbody", 1},
    {"OvanaEngine.Physics", 2},
    {"OvanaEngine.TextAsset", 1},
    {"OvanaEngine.OvanaLogWriter", 1},
    {"OvanaEngine.AsyncOperation", 4},
    {"OvanaEngine.Application", 49},
    {"OvanaEngine.Behaviour", 2},
    {"OvanaEngine.Camera", 15},
    {"OvanaEngine.Debug", 3},
    {"OvanaEngine.MonoBehaviour", 5},
    {"OvanaEngine.Input", 12},
    {"OvanaEngine.Object", 9},
    {"OvanaEngine.Component", 10},
    {"OvanaEngine.GameObject", 46},
    {"OvanaEngine.Transform", 31},
    {"OvanaEngine.Time", 5},
    {"OvanaEngine.Random", 4},
};

TEST(StartupRegistration, ClassesReachTheRegistryInTheEngineOrder)
{
    RegisterAllClasses(nullptr, 0);
    // Maps a class ID to its rank, so each registered class is placed with one lookup.
    std::map<int, int> position;
    for (int i = 0; i < static_cast<int>(sizeof(kClassOrder) / sizeof(kClassOrder[0])); ++i)
        position[kClassOrder[i].classID] = i;
    const ClassEntryFunction* entries = GetPlayerClassEntries();
    std::set<int> handed;
    std::vector<int> outsideTheOrder;
    // Starts below rank 0, so that GameObject can come first.
    int last = -1;
    // Set at the first class the table does not know and never reset: from there on, every ordered
    // class is an error.
    bool pastTheOrder = false;
    for (int i = 0; i < GetPlayerClassEntryCount(); ++i)
    {
        const int classID = entries[i]();
        // insert reports false in second when the ID was already there, which catches a class
        // entered twice even if it is outside the order.
        EXPECT_TRUE(handed.insert(classID).second) << "class " << classID << " handed twice";
        auto found = position.find(classID);
        if (found == position.end())
        {
            // Collected in the order met, because the comparison below checks their sequence as
            // well as their presence.
            outsideTheOrder.push_back(classID);
            pastTheOrder = true;
            continue;
        }
        EXPECT_FALSE(pastTheOrder) << kClassOrder[found->second].name << " comes after a class outside the order";
        // Strictly greater, with gaps allowed: ranks 0, 1, 4 pass, while 4 followed by 3 fails.
        EXPECT_GT(found->second, last) << kClassOrder[found->second].name << " is out of order";
        // Moves on even after a failure, so later classes are measured against the one just seen.
        last = found->second;
    }
    InitializeAllClasses();
    // The highest ID is asked for after InitializeAllClasses and before CleanupAllClasses, while
    // the registry is filled.
    EXPECT_EQ(GetMaximumClassID(), 221);
    // The managers' base is registered for itself: the order leaves it to
    // its subclasses. The player's own legacy particle classes follow it:
    // the engine's list holds no concrete legacy emitter kind.
    EXPECT_EQ(outsideTheOrder,
              (std::vector<int>{kGlobalGameManagerClassID, kEllipsoidParticleEmitterClassID, kParticleAnimatorClassID,
                                kWorldParticleColliderClassID, kParticleRendererClassID}));

    // Goes through the table, not the registry, so the missing classes are listed in the engine's
    // order.
    std::string owed;
    for (const OrderedClass& c : kClassOrder)
        if (handed.count(c.classID) == 0)
            owed += std::string(owed.empty() ? "" : ", ") + c.name;
    // Only printed: an owed class does not fail the test.
    std::cout << "Classes owed: " << owed << "\n";
    // The checks above are EXPECT, which carry on after a failure, so this line is still reached.
    // An ASSERT would return early and leave the classes registered for later tests.
    CleanupAllClasses();
}

TEST(StartupRegistration, InternalCallsAreBoundClassByClassInTheScriptInterfaceOrder)
{
    std::map<std::string, int> position;
    for (int i = 0; i < static_cast<int>(sizeof(kInternalCallOrder) / sizeof(kInternalCallOrder[0])); ++i)
        position[kInternalCallOrder[i].name] = i;
    // Calls bound so far by rank. An entry here also marks that a class has begun, which the split
    // check relies on.
    std::map<int, int> bound;
    // Shared by all families, so a call bound in two different families is caught as well.
    std::set<std::string> names;
    int count = 0;
    // The call fills in count, so it has to come before the loop that uses it.
    const InternalCallFamily* const* families = GetPlayerInternalCallFamilies(count);
    int last = -1;
    for (int i = 0; i < count; ++i)
    {
        auto found = position.find(families[i]->name);
        // ASSERT and not EXPECT, because the lines below read through found, which must not be the
        // end of the map.
        ASSERT_NE(found, position.end()) << families[i]->name << " is not a class of the script interface";
        // Equal ranks are allowed here, unlike in the class test: a class may have its calls
        // spread over several families, as long as they follow one another.
        EXPECT_GE(found->second, last) << families[i]->name << " is out of order";
        // A class's calls stay together: once another class began, it does not come back.
        EXPECT_TRUE(found->second == last || bound.count(found->second) == 0) << families[i]->name << " is split";
        last = found->second;
        // Has to stay after the split check: adding first would make every class look as if it had
        // begun before. A missing entry starts at 0.
        bound[found->second] += families[i]->count;
        for (int entry = 0; entry < families[i]->count; ++entry)
            EXPECT_TRUE(names.insert(families[i]->entries[entry].name).second)
                << families[i]->entries[entry].name << " bound twice";
    }
    int owedCount = 0;
    std::string owed;
    for (int i = 0; i < static_cast<int>(sizeof(kInternalCallOrder) / sizeof(kInternalCallOrder[0])); ++i)
    {
        // Asks count first, so a class with nothing bound reads as 0 without being added to the
        // map.
        int have = bound.count(i) != 0 ? bound[i] : 0;
        for (const ScriptClassCalls& beyond : kBeyondTheCount)
            if (std::string(beyond.name) == kInternalCallOrder[i].name)
                have -= beyond.count;
        EXPECT_LE(have, kInternalCallOrder[i].count) << kInternalCallOrder[i].name;
        if (have < kInternalCallOrder[i].count)
        {
            // Also right for a negative have, since the extra calls that are missing are then
            // counted as owed and cancel out in the final sum.
            owedCount += kInternalCallOrder[i].count - have;
            owed += std::string(owed.empty() ? "" : ", ") + kInternalCallOrder[i].name + " " +
                    std::to_string(kInternalCallOrder[i].count - have);
        }
    }
    // The allowances add up to 5 as the table stands.
    int beyondCount = 0;
    for (const ScriptClassCalls& beyond : kBeyondTheCount)
        beyondCount += beyond.count;
    // A cross-check of the bookkeeping: distinct calls without the extras, plus the owed ones,
    // must give the sum of the table's counts. With 300 calls bound, for example, 320 must be
    // owed, as 300 - 5 + 320 is 615. A call bound twice or a class over its count upsets the
    // balance.
    EXPECT_EQ(static_cast<int>(names.size()) - beyondCount + owedCount, 615);
    // Printed for whoever builds the next calls; the number owed may be anything as long as the
    // sum above holds.
    std::cout << "Internal calls owed (" << owedCount << "): " << owed << "\n";
}
} // namespace

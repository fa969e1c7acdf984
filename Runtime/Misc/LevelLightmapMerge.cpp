// Merging the lightmaps of an additively loaded level into the running
// scene's LightmapSettings.
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/GfxDevice/LightmapServices.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LevelIntegration.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{

// Indexed by the lightmaps mode number, so the order of the names is the order of the modes.
const char* const kLightmapsModeNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps"};
const int kLightmapsModeCount = sizeof(kLightmapsModeNames) / sizeof(kLightmapsModeNames[0]);

// An additive load does not assign managers, so the level's own settings are found in the queue;
// the manager slot still holds the running scene's. The first match wins, null if there is none.
Object* FindLoadedLightmapSettings(LoadedObjectQueue& queue)
{
    const int list = LoadedObjectQueue::kManagersQueue;
    for (size_t i = 0; i < queue.GetQueueSize(list); ++i)
    {
        const LoadedObjectQueue::Item& item = queue.GetItem(list, i);
        if (item.object != nullptr && item.classID == kLightmapSettingsClassID)
            return item.object;
    }
    return nullptr;
}

void ShiftLightmapIndices(LightmapServices& rendering, LoadedObjectQueue& queue, int shift)
{
    const int objects = LoadedObjectQueue::kGameObjectAndComponentQueue;
    for (size_t i = 0; i < queue.GetQueueSize(objects); ++i)
    {
        Object* object = queue.GetItem(objects, i).object;
        int index = 0;
        if (object == nullptr || !rendering.GetRendererLightmapIndex(*object, index))
            continue;
        // Indices from 254 up name no real lightmap and stay as they are. With a shift of 3, index
        // 0 becomes 3 while 254 remains 254.
        if (index < kLightmapIndexNotReal)
            rendering.SetRendererLightmapIndex(*object, index + shift);
    }

    // Terrain script components are told the shift in a message and apply it themselves.
    const int scripts = LoadedObjectQueue::kScriptComponentQueue;
    for (size_t i = 0; i < queue.GetQueueSize(scripts); ++i)
    {
        Object* object = queue.GetItem(scripts, i).object;
        if (object == nullptr || !GetScriptingHost().IsTerrainScriptComponent(*object))
            continue;
        MessageData shiftData(shift);
        SendMessageToObject(*object, kShiftLightmapIndex, shiftData);
    }
}
} // namespace

const char* GetLightmapsModeName(int mode)
{
    // A negative or too large mode gives "Unknown", so the result can go straight into Format.
    return mode >= 0 && mode < kLightmapsModeCount ? kLightmapsModeNames[mode] : "Unknown";
}

void MergeLightmapsOfAdditiveLevel(LoadedObjectQueue& queue)
{
    Object* loaded = FindLoadedLightmapSettings(queue);
    if (loaded == nullptr)
        return;
    LightmapServices& rendering = GetLightmapServices();
    Object* current = GetManagerFromSlot(kLightmapSettings);
    // With no lightmaps to add, or no settings to add them to, the level's settings object is
    // dropped and the renderers keep their indices.
    if (rendering.GetLightmapCount(*loaded) == 0 || current == nullptr)
    {
        DestroyObjectChecked(loaded);
        return;
    }

    const int currentMode = rendering.GetLightmapsMode(*current);
    const int loadedMode = rendering.GetLightmapsMode(*loaded);
    // A differing mode is only reported; the merge still goes ahead.
    if (currentMode != loadedMode)
        WarningString(Format("The loaded level has a different lightmaps mode than the current one. Current: %s. "
                             "Loaded: %s. Will use: %s.",
                             GetLightmapsModeName(currentMode), GetLightmapsModeName(loadedMode),
                             GetLightmapsModeName(currentMode)));

    // Counted before AppendLightmaps adds to the current settings. If the scene has 3 lightmaps,
    // the level's index 0 must become 3 and its index 1 become 4; with none, the indices already
    // fit.
    const int shift = rendering.GetLightmapCount(*current);
    if (shift != 0)
        ShiftLightmapIndices(rendering, queue, shift);
    rendering.AppendLightmaps(*current, *loaded);
    // Destroyed only now, because the append reads from it.
    DestroyObjectChecked(loaded);
}

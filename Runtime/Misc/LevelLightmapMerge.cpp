// Merging the lightmaps of an additively loaded level into the running
// scene's LightmapSettings.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LevelIntegration.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
enum : int { kLightmapSettingsClassID = 157 };

const char* const kLightmapsModeNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps"};
const int kLightmapsModeCount = sizeof(kLightmapsModeNames) / sizeof(kLightmapsModeNames[0]);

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

int LightmapCount(const LevelIntegrationServices& services, Object& settings)
{
    return services.getLightmapCount != nullptr ? services.getLightmapCount(settings) : 0;
}

int LightmapsMode(const LevelIntegrationServices& services, Object& settings)
{
    return services.getLightmapsMode != nullptr ? services.getLightmapsMode(settings) : 0;
}

void ShiftLightmapIndices(const LevelIntegrationServices& services, LoadedObjectQueue& queue, int shift)
{
    const int objects = LoadedObjectQueue::kGameObjectAndComponentQueue;
    for (size_t i = 0; i < queue.GetQueueSize(objects); ++i)
    {
        Object* object = queue.GetItem(objects, i).object;
        int index = 0;
        if (object == nullptr || services.getRendererLightmapIndex == nullptr ||
            !services.getRendererLightmapIndex(*object, index))
            continue;
        if (index < kLightmapIndexNotReal && services.setRendererLightmapIndex != nullptr)
            services.setRendererLightmapIndex(*object, index + shift);
    }

    const int scripts = LoadedObjectQueue::kScriptComponentQueue;
    for (size_t i = 0; i < queue.GetQueueSize(scripts); ++i)
    {
        Object* object = queue.GetItem(scripts, i).object;
        if (object == nullptr || services.isTerrainScriptComponent == nullptr ||
            !services.isTerrainScriptComponent(*object))
            continue;
        MessageData shiftData(shift);
        SendMessageToObject(*object, kShiftLightmapIndex, shiftData);
    }
}
} // namespace

const char* GetLightmapsModeName(int mode)
{
    return mode >= 0 && mode < kLightmapsModeCount ? kLightmapsModeNames[mode] : "Unknown";
}

void MergeLightmapsOfAdditiveLevel(LoadedObjectQueue& queue)
{
    Object* loaded = FindLoadedLightmapSettings(queue);
    if (loaded == nullptr)
        return;
    const LevelIntegrationServices& services = GetLevelIntegrationServices();
    Object* current = GetManagerFromSlot(kLightmapSettings);
    if (LightmapCount(services, *loaded) == 0 || current == nullptr)
    {
        DestroyObjectChecked(loaded);
        return;
    }

    const int currentMode = LightmapsMode(services, *current);
    const int loadedMode = LightmapsMode(services, *loaded);
    if (currentMode != loadedMode)
        WarningString(Format("The loaded level has a different lightmaps mode than the current one. Current: %s. "
                             "Loaded: %s. Will use: %s.",
                             GetLightmapsModeName(currentMode), GetLightmapsModeName(loadedMode),
                             GetLightmapsModeName(currentMode)));

    const int shift = LightmapCount(services, *current);
    if (shift != 0)
        ShiftLightmapIndices(services, queue, shift);
    if (services.appendLightmaps != nullptr)
        services.appendLightmaps(*current, *loaded);
    DestroyObjectChecked(loaded);
}

#pragma once
// The process-wide tables between tag and layer numbers and their names, with
// the built-in entries; the TagManager fills them from "mainData".

#include <cstdint>
#include <string>
#include <vector>

enum : uint32_t
{
    kUntagged = 0,
    kRespawnTag = 1,
    kFinishTag = 2,
    kEditorOnlyTag = 3,
    kMainCameraTag = 5,
    kPlayerTag = 6,
    kGameControllerTag = 7,
    kFirstUserTag = 20000,
    kLastUserTag = 30000,
    kNumLayers = 32,
    kFirstUserLayer = 8,
    kDefaultLayer = 0,
};

// -1 when no tag has that name.
int StringToTag(const std::string& name);
const std::string& TagToString(uint32_t tag);
// -1 when no layer has that name.
int StringToLayer(const std::string& name);
const std::string& LayerToString(uint32_t layer);
// Appends the names of the registered tags first..last in ascending number.
void GetTagNamesInRange(uint32_t first, uint32_t last, std::vector<std::string>& out);
void RegisterTag(uint32_t tag, const std::string& name);
void RegisterLayer(uint32_t layer, const std::string& name);
void RegisterDefaultTagsAndLayerMasks();
inline uint32_t GetDefaultLayer() { return kDefaultLayer; }

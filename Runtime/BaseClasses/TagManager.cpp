#include "Runtime/BaseClasses/TagManager.h"

IMPLEMENT_OBJECT_CLASS(TagManager, kConcreteClass)

StoredTagsAndLayers CollectStoredTagsAndLayers()
{
    StoredTagsAndLayers stored;
    GetTagNamesInRange(kFirstUserTag, kLastUserTag, stored.tags);
    if (stored.tags.empty() || !stored.tags.back().empty())
        stored.tags.push_back(std::string());
    for (uint32_t layer = 0; layer < kNumLayers; ++layer)
        stored.layers[layer] = LayerToString(layer);
    return stored;
}

void ApplyStoredTagsAndLayers(const StoredTagsAndLayers& stored)
{
    RegisterDefaultTagsAndLayerMasks();
    // Numbers beyond the stored range would collide with nothing the format
    // can hold again; stop at its end.
    for (size_t i = 0; i < stored.tags.size() && kFirstUserTag + i <= kLastUserTag; ++i)
        RegisterTag(static_cast<uint32_t>(kFirstUserTag + i), stored.tags[i]);
    for (uint32_t layer = kFirstUserLayer; layer < kNumLayers; ++layer)
        RegisterLayer(layer, stored.layers[layer]);
}

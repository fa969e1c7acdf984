#pragma once
// TagManager: the global manager whose stored form carries the project's tag
// and layer names. It holds no state; its transfers read and write the
// process-wide tables of Tags.h.

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Tags.h"

// The stored form: the project's tags (always ending with an empty name) and
// the 32 layer names.
struct StoredTagsAndLayers
{
    std::vector<std::string> tags;
    std::string layers[kNumLayers];
};

// Tags 20000 to 30000 in ascending number, plus the trailing empty name.
StoredTagsAndLayers CollectStoredTagsAndLayers();
// Defaults, then the stored tags from 20000 on; stored names of the built-in
// layers 0 to 7 are ignored.
void ApplyStoredTagsAndLayers(const StoredTagsAndLayers& stored);

class TagManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(TagManager, kTagManagerClassID, GlobalGameManager)
public:
    TagManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    ~TagManager() override {}

    DECLARE_OBJECT_SERIALIZE()
};

DECLARE_CLASS_ENTRY(TagManager)

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    StoredTagsAndLayers stored;
    if (transfer.IsWriting())
        stored = CollectStoredTagsAndLayers();
    transfer.Transfer("tags", stored.tags, 0x800);
    char name[32];
    for (uint32_t layer = 0; layer < kNumLayers; ++layer)
    {
        const bool builtin = layer < kFirstUserLayer;
        snprintf(name, sizeof(name), builtin ? "Builtin Layer %u" : "User Layer %u", layer);
        transfer.Transfer(name, stored.layers[layer], builtin ? 16 : 0);
        transfer.Align();
    }
    if (transfer.IsReading())
        ApplyStoredTagsAndLayers(stored);
}

// Writes seed inputs for OcclusionLoaderFuzzer into the folder given: stored
// SceneSettings with occlusion data naming the fuzzer's renderers, user IDs
// past the entries, entries without renderers, gates with and without
// portals, and no data at all.
#include <cstdio>
#include <string>
#include <vector>

#include "Fuzz/Camera/OcclusionLoaderSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Fuzz/FuzzSeedFile.h"

namespace
{
struct Seed
{
    const char* name;
    std::vector<uint32_t> objects;
    std::vector<uint32_t> gates;
    // Indices into the fuzzer's renderers; -1 = an entry naming nothing.
    std::vector<int> renderers;
    bool withData;
};

const Seed kSeeds[] = {
    {"two-static", {1, 0}, {}, {2, 4}, true},
    {"past-the-entries", {0, 9, 1}, {}, {3, 1}, true},
    {"missing-renderer", {0, 1, 2}, {}, {0, -1, 5}, true},
    {"gates", {0}, {1, 2, 70}, {2}, true},
    {"same-renderer-twice", {0, 0, 0}, {}, {1}, true},
    {"no-data", {}, {}, {0, 1}, false},
};

bool WriteSeed(const std::string& folder, const Seed& seed)
{
    SceneSettings& settings = *static_cast<SceneSettings*>(
        CreateObjectFromClassID(SceneSettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (seed.withData)
    {
        dynamic_array<uint8_t> bytes;
        OcclusionData::Write(seed.objects.data(), static_cast<int>(seed.objects.size()), seed.gates.data(),
                             static_cast<int>(seed.gates.size()), bytes);
        settings.SetOcclusionBytes(bytes.data(), bytes.size());
    }
    SceneSettings::RendererArray entries;
    for (int index : seed.renderers)
        entries.push_back(index >= 0 ? PPtr<Renderer>(FuzzRenderers()[index]) : PPtr<Renderer>());
    settings.SetPVSObjectsArray(entries);
    // A renderer stands where a portal is expected: the cast must refuse it.
    SceneSettings::PortalArray portals;
    portals.push_back(PPtr<Object>(FuzzRenderers()[0]));
    settings.SetPVSPortalsArray(portals);
    ByteVector written;
    const bool wrote = WriteObjectToVector(settings, written);
    DestroyEngineObject(&settings);
    return wrote && WriteSeedFile(folder + "/" + seed.name, {}, written.data(), written.size());
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        PrintfConsole("usage: %s <seed folder>\n", argc > 0 ? argv[0] : "OcclusionLoaderFuzzer-seeds");
        return 2;
    }
    StartOcclusionObjectModel();
    for (const Seed& seed : kSeeds)
        if (!WriteSeed(argv[1], seed))
            return 1;
    return 0;
}

// The forward loop's pass sort against the order's rules told field by field,
// on lists whose records collide on every field (equal queues, lightmaps,
// static batches, slots, shaders, materials, passes and distances, -0 beside
// +0, infinities), opaque and transparent, small and past the radix digits'
// range of group counts.
#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderLoops/ForwardPassOrder.h"

namespace
{
int32_t IDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// a before b, rule by rule as the order tells them.
bool Precedes(const std::vector<RenderObjectData>& entries, const ForwardPassRecord& ra, const ForwardPassRecord& rb,
              bool opaque)
{
    const RenderObjectData& a = entries[ra.objectIndex];
    const RenderObjectData& b = entries[rb.objectIndex];
    if (a.queue != b.queue)
        return a.queue < b.queue;
    if (!opaque && a.sortDistance != b.sortDistance)
        return a.sortDistance < b.sortDistance;
    const bool firstA = (ra.data & kForwardPassFirst) != 0, firstB = (rb.data & kForwardPassFirst) != 0;
    if (firstA != firstB)
        return firstA;
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex;
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex;
    if (IDOf(a.shader) != IDOf(b.shader))
        return IDOf(a.shader) < IDOf(b.shader);
    if (IDOf(a.material) != IDOf(b.material))
        return IDOf(a.material) < IDOf(b.material);
    if ((ra.data & 0xFF) != (rb.data & 0xFF))
        return (ra.data & 0xFF) < (rb.data & 0xFF);
    if (opaque && a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    return ra.objectIndex < rb.objectIndex;
}

class ForwardPassOrderTest : public RenderLoopFixture
{
protected:
    // objects entries with one to three passes each, in object order, their
    // fields drawn from small sets so that every rule decides somewhere.
    void MakeList(unsigned seed, int objects, int materialSlots)
    {
        std::mt19937 random(seed);
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        if (shaders.empty())
        {
            for (const char* name : {"A", "B", "C"})
                shaders.push_back(&MakeShader((std::string("Shader \"") + name + "\" { SubShader { Pass { } } }").c_str()));
            for (int i = 0; i < 5; ++i)
                materials.push_back(&MakeMaterial(*shaders[size_t(i) % shaders.size()], "m"));
        }
        const float infinity = std::numeric_limits<float>::infinity();
        const float distances[] = {-0.0f, 0.0f, 1.5f, -2.0f, infinity, -infinity,
                                   -std::numeric_limits<float>::max(), 7.25f};
        const int16_t queues[] = {-5, 1000, 2000, 2500, 3000};
        const uint16_t lightmaps[] = {0, 3, 255};
        const int32_t batches[] = {0, 0, 5, 9, -2};
        entries.assign(size_t(objects), RenderObjectData());
        passes.clear();
        for (int i = 0; i < objects; ++i)
        {
            RenderObjectData& entry = entries[size_t(i)];
            entry.queue = queues[pick(5)];
            entry.lightmapIndex = lightmaps[pick(3)];
            entry.staticBatchIndex = batches[pick(5)];
            entry.materialIndex = uint16_t(pick(materialSlots));
            const int material = pick(int(materials.size()) + 1);
            entry.material = material < int(materials.size()) ? materials[size_t(material)] : nullptr;
            entry.shader = pick(4) == 0 ? nullptr : shaders[size_t(pick(int(shaders.size())))];
            entry.sortDistance = pick(3) == 0 ? float(pick(1000)) * 0.5f - 250.0f : distances[pick(8)];
            const int passCount = 1 + pick(3);
            int pass = pick(3);
            for (int p = 0; p < passCount; ++p, pass += 1 + pick(2))
                passes.push_back(ForwardPassRecord{
                    i, uint32_t(pass) | (p == 0 ? kForwardPassFirst : 0) | (passCount > 1 ? kForwardPassMulti : 0)});
        }
    }

    void ExpectRuleOrder(bool opaque)
    {
        std::vector<ForwardPassRecord> expected(passes.begin(), passes.end());
        std::sort(expected.begin(), expected.end(), [&](const ForwardPassRecord& a, const ForwardPassRecord& b) {
            return Precedes(entries, a, b, opaque);
        });
        sorter.Sort(entries.data(), passes, opaque);
        ASSERT_EQ(expected.size(), passes.size());
        for (size_t k = 0; k < expected.size(); ++k)
        {
            ASSERT_EQ(expected[k].objectIndex, passes[k].objectIndex) << (opaque ? "opaque" : "transparent") << " at " << k;
            ASSERT_EQ(expected[k].data, passes[k].data) << k;
        }
    }

    std::vector<Object*> shaders;
    std::vector<Material*> materials;
    std::vector<RenderObjectData> entries;
    dynamic_array<ForwardPassRecord> passes{kMemRenderer};
    ForwardPassSorter sorter;
};
} // namespace

TEST_F(ForwardPassOrderTest, SortsByTheRulesOpaqueAndTransparent)
{
    for (int objects : {0, 1, 2, 7, 64, 900})
        for (bool opaque : {true, false})
        {
            MakeList(unsigned(objects * 2 + (opaque ? 1 : 0)), objects, 3);
            ExpectRuleOrder(opaque);
        }
}

// Material slots up to 2000 make thousands of distinct groups: the group
// table grows while a list is sorted, and ranks pass one radix digit.
TEST_F(ForwardPassOrderTest, ManyDistinctGroupsKeepTheOrder)
{
    for (bool opaque : {true, false})
    {
        MakeList(opaque ? 11u : 12u, 6000, 2000);
        ExpectRuleOrder(opaque);
    }
}

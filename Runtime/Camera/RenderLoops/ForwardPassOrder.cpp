// Sections: packing; the groups; the radix sort; the sort.
#include "Runtime/Camera/RenderLoops/ForwardPassOrder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Shaders/Material.h"

// ---- Packing -------------------------------------------------------------------------------------
namespace
{
// A signed value as an unsigned one of the same order.
uint32_t Ascending(int32_t value)
{
    return uint32_t(value) ^ 0x80000000u;
}

int32_t InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// A distance as an unsigned number of the same order; -0 counts as +0, as
// the comparison of the two does. Sort distances are never NaN.
uint32_t AscendingBits(float distance)
{
    const float canonical = distance + 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &canonical, sizeof(bits));
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}


const size_t kInitialSlots = 64;
const int kDigitBits = 8;
const int kBuckets = 1 << kDigitBits;
// Eight digits of the low word and two of the high one (a queue).
const int kLowDigits = 8;
const int kDigits = kLowDigits + 2;
} // namespace

ForwardPassSorter::ForwardPassSorter()
    : m_Groups(kMemRenderer), m_GroupOrder(kMemRenderer), m_Slots(kMemRenderer), m_Items(kMemRenderer),
      m_Scratch(kMemRenderer), m_Sorted(kMemRenderer)
{
    m_Slots.resize_initialized(kInitialSlots, Slot{0, 0});
}

// ---- The groups ----------------------------------------------------------------------------------
void ForwardPassSorter::NextStamp()
{
    if (++m_Stamp != 0)
        return;
    // After 2^32 lists every slot is marked empty for real once.
    for (Slot& slot : m_Slots)
        slot.stamp = 0;
    m_Stamp = 1;
}

namespace
{
// Independent products, so the four fields hash in parallel; the high half
// folded down, as the table takes the low bits.
uint64_t HashOf(uint64_t major, uint64_t batch, uint64_t identity, uint32_t passIndex)
{
    const uint64_t h = (major * 0x9E3779B97F4A7C15ull) ^ (batch * 0xC2B2AE3D27D4EB4Full) ^
                       (identity * 0x165667B19E3779F9ull) ^ (uint64_t(passIndex) * 0xD6E8FEB86659FD93ull);
    return h ^ (h >> 29) ^ (h >> 47);
}
} // namespace

uint32_t ForwardPassSorter::FindOrAddGroup(const Group& group)
{
    const size_t mask = m_Slots.size() - 1;
    size_t at = size_t(HashOf(group.major, group.batch, group.identity, group.passIndex)) & mask;
    for (;; at = (at + 1) & mask)
    {
        Slot& slot = m_Slots[at];
        if (slot.stamp != m_Stamp)
        {
            slot.stamp = m_Stamp;
            slot.group = uint32_t(m_Groups.size());
            m_Groups.push_back(group);
            if (m_Groups.size() * 2 > m_Slots.size())
                GrowSlots();
            return uint32_t(m_Groups.size() - 1);
        }
        const Group& known = m_Groups[slot.group];
        if (known.major == group.major && known.batch == group.batch && known.identity == group.identity &&
            known.passIndex == group.passIndex)
            return slot.group;
    }
}

// Twice the slots, every known group placed again.
void ForwardPassSorter::GrowSlots()
{
    m_Slots.resize_initialized(m_Slots.size() * 2, Slot{0, 0});
    NextStamp();
    const size_t mask = m_Slots.size() - 1;
    for (size_t g = 0; g < m_Groups.size(); ++g)
    {
        const Group& group = m_Groups[g];
        size_t at = size_t(HashOf(group.major, group.batch, group.identity, group.passIndex)) & mask;
        while (m_Slots[at].stamp == m_Stamp)
            at = (at + 1) & mask;
        m_Slots[at] = Slot{m_Stamp, uint32_t(g)};
    }
}

// Each group's rank among the list's groups in the order's terms.
void ForwardPassSorter::RankGroups()
{
    m_GroupOrder.resize_uninitialized(m_Groups.size());
    for (size_t g = 0; g < m_Groups.size(); ++g)
        m_GroupOrder[g] = uint32_t(g);
    const Group* groups = m_Groups.data();
    std::sort(m_GroupOrder.begin(), m_GroupOrder.end(), [groups](uint32_t a, uint32_t b) {
        const Group& x = groups[a];
        const Group& y = groups[b];
        if (x.major != y.major)
            return x.major < y.major;
        if (x.batch != y.batch)
            return x.batch < y.batch;
        if (x.identity != y.identity)
            return x.identity < y.identity;
        return x.passIndex < y.passIndex;
    });
    for (size_t r = 0; r < m_GroupOrder.size(); ++r)
        m_Groups[m_GroupOrder[r]].rank = uint32_t(r);
}

// ---- The radix sort ------------------------------------------------------------------------------
namespace
{
inline uint32_t DigitOf(uint64_t low, uint32_t high, int digit)
{
    return digit < kLowDigits ? uint32_t(low >> (kDigitBits * digit)) & (kBuckets - 1)
                              : (high >> (kDigitBits * (digit - kLowDigits))) & (kBuckets - 1);
}
} // namespace

// Least significant digit first, each pass stable; a digit all items share
// is skipped.
void ForwardPassSorter::RadixSort(size_t count)
{
    uint32_t counts[kDigits][kBuckets];
    std::memset(counts, 0, sizeof(counts));
    for (size_t i = 0; i < count; ++i)
    {
        const uint64_t low = m_Items[i].low;
        const uint32_t high = m_Items[i].high;
        for (int d = 0; d < kLowDigits; ++d)
            ++counts[d][uint32_t(low >> (kDigitBits * d)) & (kBuckets - 1)];
        ++counts[kLowDigits][high & (kBuckets - 1)];
        ++counts[kLowDigits + 1][(high >> kDigitBits) & (kBuckets - 1)];
    }
    m_Scratch.resize_uninitialized(count);
    Item* from = m_Items.data();
    Item* to = m_Scratch.data();
    for (int d = 0; d < kDigits; ++d)
    {
        uint32_t* bucket = counts[d];
        if (bucket[DigitOf(from[0].low, from[0].high, d)] == count)
            continue;
        uint32_t start = 0;
        for (int b = 0; b < kBuckets; ++b)
        {
            const uint32_t n = bucket[b];
            bucket[b] = start;
            start += n;
        }
        for (size_t i = 0; i < count; ++i)
            to[bucket[DigitOf(from[i].low, from[i].high, d)]++] = from[i];
        std::swap(from, to);
    }
    if (from != m_Items.data())
        std::memcpy(m_Items.data(), from, count * sizeof(Item));
}

// ---- The sort ------------------------------------------------------------------------------------
void ForwardPassSorter::Sort(const RenderObjectData* entries, dynamic_array<ForwardPassRecord>& passes, bool opaque)
{
    const size_t count = passes.size();
    if (count < 2)
        return;
    m_Groups.clear();
    NextStamp();
    m_Items.resize_uninitialized(count);
    // The group of each record goes into its item first, its rank after.
    const Object* lastShader = nullptr;
    const Material* lastMaterial = nullptr;
    uint64_t identity = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const ForwardPassRecord& record = passes[i];
        const RenderObjectData& entry = entries[record.objectIndex];
        if (i == 0 || entry.shader != lastShader || entry.material != lastMaterial)
        {
            lastShader = entry.shader;
            lastMaterial = entry.material;
            identity = uint64_t(Ascending(InstanceIDOf(entry.shader))) << 32 | Ascending(InstanceIDOf(entry.material));
        }
        const uint64_t queue = uint16_t(int32_t(entry.queue) + 0x8000);
        const uint64_t notFirst = (record.data & kForwardPassFirst) != 0 ? 0 : 1;
        const uint64_t slot = entry.staticBatchIndex == 0 ? entry.materialIndex : 0;
        Group group;
        group.major = queue << 17 | notFirst << 16 | entry.lightmapIndex;
        group.batch = uint64_t(~Ascending(entry.staticBatchIndex)) << 32 | slot;
        group.identity = identity;
        group.passIndex = record.data & 0xFF;
        group.rank = 0;
        // The group's index stands where its rank will.
        const uint64_t index = FindOrAddGroup(group);
        const uint32_t distance = AscendingBits(entry.sortDistance);
        Item& item = m_Items[i];
        item.position = uint32_t(i);
        item.high = opaque ? 0 : uint32_t(queue);
        item.low = opaque ? index << 32 | ~distance : uint64_t(distance) << 32 | index;
    }
    RankGroups();
    for (size_t i = 0; i < count; ++i)
    {
        Item& item = m_Items[i];
        if (opaque)
            item.low = uint64_t(m_Groups[item.low >> 32].rank) << 32 | (item.low & 0xFFFFFFFFu);
        else
            item.low = (item.low & ~uint64_t(0xFFFFFFFFu)) | m_Groups[item.low & 0xFFFFFFFFu].rank;
    }
    RadixSort(count);
    m_Sorted.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        m_Sorted[i] = passes[m_Items[i].position];
    std::memcpy(passes.data(), m_Sorted.data(), count * sizeof(ForwardPassRecord));
}

#pragma once
// The forward loop's pass records and the sort that puts one list's records
// in drawing order.
//
// The order compares up to ten fields of a record and its entry. Comparing
// them record against record costs n log n comparisons, each reading two
// entries scattered over memory; instead the sort reads each entry once and
// packs its order into one 80-bit number: the fields that group records
// (queue, first pass, lightmap, static batch, material slot, shader,
// material, pass) become the rank of their combination among the list's
// distinct combinations, beside the sort distance. A radix sort of those
// numbers costs a fixed number of passes per record, and being stable it
// keeps object order among equal numbers, the order's last rule.
//
// Sections: the records; the sort.

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- The records -------------------------------------------------------------------------------
// data: bits 0-7 pass index, 8-15 light mode, bit 24 the object's first
// suitable pass, bit 25 an object with more than one suitable pass.
struct ForwardPassRecord
{
    int32_t objectIndex;
    uint32_t data;
};
const uint32_t kForwardPassFirst = 1u << 24;
const uint32_t kForwardPassMulti = 1u << 25;

// ---- The sort ----------------------------------------------------------------------------------
// Opaque lists: queue, first-pass records first, lightmap index, static
// batch index descending, material slot (outside static batches), shader,
// material (both by instance ID), pass index, sort distance descending,
// object index. Transparent lists: queue, sort distance ascending, then the
// same rules from the first-pass one on.
class ForwardPassSorter
{
public:
    ForwardPassSorter();
    ForwardPassSorter(const ForwardPassSorter&) = delete;
    ForwardPassSorter& operator=(const ForwardPassSorter&) = delete;

    // passes index entries and come in object order, as preparation files
    // them. The storage is kept for the next list, so a list no larger than
    // an earlier one makes no heap call.
    void Sort(const RenderObjectData* entries, dynamic_array<ForwardPassRecord>& passes, bool opaque);

private:
    // The grouping fields of one record, packed as the order compares them.
    struct Group
    {
        uint64_t major;
        uint64_t batch;
        uint64_t identity;
        uint32_t passIndex;
        uint32_t rank;
    };
    struct Slot
    {
        uint32_t stamp;
        uint32_t group;
    };
    struct Item
    {
        uint64_t low;
        uint32_t high;
        uint32_t position;
    };

    uint32_t FindOrAddGroup(const Group& group);
    void GrowSlots();
    void NextStamp();
    void RankGroups();
    void RadixSort(size_t count);

    dynamic_array<Group> m_Groups;
    dynamic_array<uint32_t> m_GroupOrder;
    // Open addressing over m_Groups; a slot is empty unless its stamp is the current one.
    dynamic_array<Slot> m_Slots;
    uint32_t m_Stamp = 0;
    dynamic_array<Item> m_Items;
    dynamic_array<Item> m_Scratch;
    dynamic_array<ForwardPassRecord> m_Sorted;
};

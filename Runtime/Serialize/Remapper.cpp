/*
 * Gives stored objects their instance IDs from a rising counter and answers in both directions. A
 * request tries the reserved block, the open run, the kept runs and the maps, and only then takes
 * a new ID, which extends the open run or starts another. A run that cannot grow is closed into
 * the two sorted run lists or, when short, into both maps; removal splits runs by the same route.
 * The two lists must change together, and so must the two maps.
 */
#include "Runtime/Serialize/Remapper.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "Runtime/BaseClasses/InstanceIDCounter.h"

// Both maps allocate from m_Pool, which is declared before them so that it is built first and
// destroyed last.
Remapper::Remapper()
    : m_Pool(false, "Remapper pool", kRemapperPoolBlockSize, kRemapperPoolBubbleSize),
      m_ByIdentifier(std::less<SerializedObjectIdentifier>(), IdentifierMap::allocator_type(m_Pool)),
      m_ByInstanceID(std::less<int32_t>(), InstanceIDMap::allocator_type(m_Pool)),
      m_LastIdentifier(m_ByIdentifier.end()), m_NextFileInstanceID(kFileInstanceIDStart), m_ReservedFirst(0),
      m_ReservedLast(0), m_ReservedFileIndex(-1)
{
}

// Gives the same answer as lower_bound, trying the cached pair first. The cache survives
// insertions because map iterators stay valid; Remove must reset it when its pair goes.
Remapper::IdentifierMap::iterator Remapper::FindPosition(const SerializedObjectIdentifier& identifier)
{
    const IdentifierMap::iterator end = m_ByIdentifier.end();
    if (m_LastIdentifier != end && !(identifier < m_LastIdentifier->first))
    {
        if (m_LastIdentifier->first == identifier)
            return m_LastIdentifier;
        // The last pair is often the rightmost, reached from end() in one
        // step, whereas stepping forward from it climbs the whole tree.
        if (m_LastIdentifier == std::prev(end))
            return end;
        // The cached pair is less than the identifier here, so if its successor is not less, that
        // successor is the lower bound.
        const IdentifierMap::iterator next = std::next(m_LastIdentifier);
        if (next == end || !(next->first < identifier))
            return next;
    }
    return m_ByIdentifier.lower_bound(identifier);
}

// ---- Runs -----------------------------------------------------------------------------
bool Remapper::ConsecutiveRun::FindPathID(int32_t file, int32_t pathID, int32_t& instanceID) const
{
    // Subtracting in 64 bits keeps distant path IDs from overflowing. With first path ID 10, first
    // instance ID 100, length 5 and a step of 2, path ID 12 has offset 2 and gives 104. An empty
    // run rejects every offset.
    const int64_t offset = int64_t(pathID) - firstPathID;
    if (file != fileIndex || offset < 0 || offset >= length)
        return false;
    instanceID = static_cast<int32_t>(firstInstanceID + kFileInstanceIDStep * offset);
    return true;
}

bool Remapper::ConsecutiveRun::FindInstanceID(int32_t instanceID, int32_t& pathID) const
{
    const int64_t distance = int64_t(instanceID) - firstInstanceID;
    // IDs between two steps belong to no pair: in a run starting at 100 with step 2, 103 is
    // refused. On failure pathID is left untouched.
    if (length == 0 || distance < 0 || distance % kFileInstanceIDStep != 0 ||
        distance / kFileInstanceIDStep >= length)
        return false;
    pathID = static_cast<int32_t>(firstPathID + distance / kFileInstanceIDStep);
    return true;
}

// Both sequences must continue. The instance ID can miss even when the path ID follows on, because
// reserving a block or advancing the counter leaves a gap.
bool Remapper::ConsecutiveRun::Extends(int32_t file, int32_t pathID, int32_t instanceID) const
{
    return length > 0 && file == fileIndex && int64_t(pathID) == int64_t(firstPathID) + length &&
           int64_t(instanceID) == firstInstanceID + int64_t(kFileInstanceIDStep) * length &&
           length < std::numeric_limits<int32_t>::max();
}

namespace
{
// The same order as SerializedObjectIdentifier's operator<, for runs that hold the two numbers as
// separate fields.
bool IdentifierLess(int32_t fileA, int32_t pathA, int32_t fileB, int32_t pathB)
{
    return fileA != fileB ? fileA < fileB : pathA < pathB;
}
}

bool Remapper::FindInKeptRuns(int32_t fileIndex, int32_t pathID, int32_t& instanceID) const
{
    // The last run starting at or before (fileIndex, pathID).
    const auto after = std::upper_bound(m_RunsByIdentifier.begin(), m_RunsByIdentifier.end(), 0,
                                        [&](int, const ConsecutiveRun& run) {
                                            return IdentifierLess(fileIndex, pathID, run.fileIndex, run.firstPathID);
                                        });
    // Kept runs never overlap, so only the one just before can hold the pair. With runs at path
    // IDs 1 (length 40) and 100, path ID 60 reaches the first at offset 59 and is refused.
    return after != m_RunsByIdentifier.begin() && std::prev(after)->FindPathID(fileIndex, pathID, instanceID);
}

ptrdiff_t Remapper::FindKeptRunOf(int32_t instanceID) const
{
    const auto after = std::upper_bound(
        m_RunsByInstanceID.begin(), m_RunsByInstanceID.end(), instanceID,
        [](int32_t id, const ConsecutiveRun& run) { return id < run.firstInstanceID; });
    int32_t pathID;
    if (after == m_RunsByInstanceID.begin() || !std::prev(after)->FindInstanceID(instanceID, pathID))
        return -1;
    return std::prev(after) - m_RunsByInstanceID.begin();
}

// Moves the open run's pairs to their lasting place, then empties it; without the reset they would
// be held and counted twice.
void Remapper::CloseOpenRun()
{
    if (m_Run.length > 0)
        KeepOrMap(m_Run);
    m_Run = ConsecutiveRun{};
}

void Remapper::KeepOrMap(const ConsecutiveRun& run)
{
    if (run.length < kMinKeptRunLength)
    {
        MapPairs(run);
        return;
    }
    // A sorted insert rather than an append, since the pieces left by RemoveFromKeptRun belong in
    // the middle of the list.
    const auto byID = std::lower_bound(
        m_RunsByInstanceID.begin(), m_RunsByInstanceID.end(), run.firstInstanceID,
        [](const ConsecutiveRun& kept, int32_t id) { return kept.firstInstanceID < id; });
    m_RunsByInstanceID.insert(byID, run);
    const auto byIdentifier = std::lower_bound(
        m_RunsByIdentifier.begin(), m_RunsByIdentifier.end(), run, [](const ConsecutiveRun& a, const ConsecutiveRun& b) {
            return IdentifierLess(a.fileIndex, a.firstPathID, b.fileIndex, b.firstPathID);
        });
    m_RunsByIdentifier.insert(byIdentifier, run);
    m_KeptRunPairs += size_t(run.length);
}

void Remapper::MapPairs(const ConsecutiveRun& run)
{
    for (int32_t i = 0; i < run.length; ++i)
    {
        const SerializedObjectIdentifier identifier = {run.fileIndex, run.firstPathID + i};
        const int32_t instanceID = run.firstInstanceID + kFileInstanceIDStep * i;
        // FindPosition supplies the exact place, and caching the new pair lets the next path ID of
        // the run find its own place without a search from the root.
        m_LastIdentifier = m_ByIdentifier.emplace_hint(FindPosition(identifier), identifier, instanceID);
        m_ByInstanceID.emplace(instanceID, identifier);
    }
}

void Remapper::RemoveFromKeptRun(size_t position, int32_t instanceID)
{
    // Copied, because the erase below would invalidate a reference into the vector.
    const ConsecutiveRun run = m_RunsByInstanceID[position];
    m_RunsByInstanceID.erase(m_RunsByInstanceID.begin() + static_cast<ptrdiff_t>(position));
    // First instance IDs are unique among kept runs, so this finds the twin entry in the other
    // list.
    const auto byIdentifier = std::find_if(m_RunsByIdentifier.begin(), m_RunsByIdentifier.end(),
                                           [&](const ConsecutiveRun& kept) {
                                               return kept.firstInstanceID == run.firstInstanceID;
                                           });
    m_RunsByIdentifier.erase(byIdentifier);
    m_KeptRunPairs -= size_t(run.length);

    // What is left on either side of the pair stays a run, or goes into the maps.
    const int32_t index = (instanceID - run.firstInstanceID) / kFileInstanceIDStep;
    // With first path ID 1, first instance ID 1000, step 2 and length 100, removing 1020 gives
    // index 10. The 10 pairs before go into the maps; the 89 after stay a run from path ID 12 and
    // instance ID 1022.
    const ConsecutiveRun before = {run.fileIndex, run.firstPathID, run.firstInstanceID, index};
    const ConsecutiveRun after = {run.fileIndex, run.firstPathID + index + 1,
                                  instanceID + kFileInstanceIDStep, run.length - index - 1};
    if (before.length > 0)
        KeepOrMap(before);
    if (after.length > 0)
        KeepOrMap(after);
}

// ---- The mapping ---------------------------------------------------------------------
int32_t Remapper::GetOrAllocateInstanceID(int32_t fileIndex, int32_t pathID)
{
    if (fileIndex == -1)
        return 0;
    // Checked before the recorded pairs, so while the block is open its computed ID wins over one
    // the object was given earlier.
    if (HasReservedBlock() && fileIndex == m_ReservedFileIndex)
    {
        // A path ID outside the block would land on IDs given to other
        // objects (or wrap around); such a reference gets an ordinary ID.
        const int64_t reserved = int64_t(m_ReservedFirst) + 2 * int64_t(pathID);
        if (reserved >= m_ReservedFirst && reserved <= m_ReservedLast)
            return static_cast<int32_t>(reserved);
    }
    int32_t inRun;
    if (m_Run.FindPathID(fileIndex, pathID, inRun) || FindInKeptRuns(fileIndex, pathID, inRun))
        return inRun;
    const SerializedObjectIdentifier identifier = {fileIndex, pathID};
    const IdentifierMap::iterator position = FindPosition(identifier);
    if (position != m_ByIdentifier.end() && position->first == identifier)
    {
        m_LastIdentifier = position;
        return position->second;
    }
    // The counter holds the last ID given, so it moves before use. The new pair enters the open
    // run only and reaches the maps or lists when that run closes.
    m_NextFileInstanceID += kFileInstanceIDStep;
    if (m_Run.Extends(fileIndex, pathID, m_NextFileInstanceID))
        ++m_Run.length;
    else
    {
        CloseOpenRun();
        m_Run = ConsecutiveRun{fileIndex, pathID, m_NextFileInstanceID, 1};
    }
    return m_NextFileInstanceID;
}

// Searches strictly above pathID and takes the nearer of the next kept run's start and the next
// map pair. The open run is not consulted; the caller accounts for it.
int64_t Remapper::NextMappedPathIDAfter(int32_t fileIndex, int32_t pathID) const
{
    int64_t next = std::numeric_limits<int64_t>::max();
    const auto run = std::upper_bound(m_RunsByIdentifier.begin(), m_RunsByIdentifier.end(), 0,
                                      [&](int, const ConsecutiveRun& kept) {
                                          return IdentifierLess(fileIndex, pathID, kept.fileIndex, kept.firstPathID);
                                      });
    if (run != m_RunsByIdentifier.end() && run->fileIndex == fileIndex)
        next = run->firstPathID;
    const auto pair = m_ByIdentifier.upper_bound(SerializedObjectIdentifier{fileIndex, pathID});
    if (pair != m_ByIdentifier.end() && pair->first.fileIndex == fileIndex)
        next = std::min<int64_t>(next, pair->first.pathID);
    return next;
}

void Remapper::GetOrAllocateInstanceIDs(int32_t fileIndex, const int32_t* pathIDs, int32_t* instanceIDs,
                                        int32_t count)
{
    // A reserved block of the file computes IDs instead: the single form decides.
    const bool singly = fileIndex == -1 || (HasReservedBlock() && fileIndex == m_ReservedFileIndex);
    // Path IDs of the file below this bound, and beyond the open run, are
    // mapped nowhere: new pairs.
    int64_t unmappedBelow = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t pathID = pathIDs[i];
        const int64_t nextID = int64_t(m_NextFileInstanceID) + kFileInstanceIDStep;
        // Take path IDs 5, 6, 7, 8 with only 8 mapped: 5 goes through the single form and sets the
        // bound to 8, 6 and 7 extend the run here, and 8 falls through and finds its old ID. The
        // bound stays true meanwhile, as extending changes neither the kept runs nor the maps.
        if (pathID < unmappedBelow && nextID <= std::numeric_limits<int32_t>::max() &&
            m_Run.Extends(fileIndex, pathID, static_cast<int32_t>(nextID)))
        {
            m_NextFileInstanceID = static_cast<int32_t>(nextID);
            ++m_Run.length;
            instanceIDs[i] = m_NextFileInstanceID;
            continue;
        }
        instanceIDs[i] = GetOrAllocateInstanceID(fileIndex, pathID);
        // The search is worth it only when the next path ID follows on.
        const bool followsOn = i + 1 < count && int64_t(pathIDs[i + 1]) == int64_t(pathID) + 1;
        const bool runEndsHere = m_Run.length > 0 && m_Run.fileIndex == fileIndex &&
                                 int64_t(m_Run.firstPathID) + m_Run.length - 1 == pathID;
        // A bound of 0 sends path IDs from 0 up through the single form.
        unmappedBelow = !singly && followsOn && runEndsHere ? NextMappedPathIDAfter(fileIndex, pathID) : 0;
    }
}

bool Remapper::LookupInstanceID(int32_t instanceID, int32_t& fileIndex, int32_t& pathID) const
{
    // IDs computed from the block are recorded nowhere else, so they resolve only while it is
    // open.
    if (IsInReservedBlock(instanceID))
    {
        fileIndex = m_ReservedFileIndex;
        pathID = (instanceID - m_ReservedFirst) / 2;
        return true;
    }
    if (m_Run.FindInstanceID(instanceID, pathID))
    {
        fileIndex = m_Run.fileIndex;
        return true;
    }
    const ptrdiff_t kept = FindKeptRunOf(instanceID);
    if (kept != -1)
    {
        const ConsecutiveRun& run = m_RunsByInstanceID[size_t(kept)];
        // Called only to fill pathID; FindKeptRunOf has already established that the run holds the
        // ID.
        run.FindInstanceID(instanceID, pathID);
        fileIndex = run.fileIndex;
        return true;
    }
    const auto found = m_ByInstanceID.find(instanceID);
    if (found == m_ByInstanceID.end())
    {
        fileIndex = -1;
        pathID = 0;
        return false;
    }
    fileIndex = found->second.fileIndex;
    pathID = found->second.pathID;
    return true;
}

void Remapper::Remove(int32_t instanceID)
{
    int32_t pathID;
    // Closing first moves the pair into a kept run or the maps, where the code below can remove
    // it.
    if (m_Run.FindInstanceID(instanceID, pathID))
        CloseOpenRun();
    const ptrdiff_t kept = FindKeptRunOf(instanceID);
    if (kept != -1)
    {
        RemoveFromKeptRun(size_t(kept), instanceID);
        return;
    }
    const auto found = m_ByInstanceID.find(instanceID);
    if (found == m_ByInstanceID.end())
        return;
    const IdentifierMap::iterator pair = m_ByIdentifier.find(found->second);
    // Must come before the erase: FindPosition would otherwise dereference an iterator to a
    // destroyed node.
    if (pair == m_LastIdentifier)
        m_LastIdentifier = m_ByIdentifier.end();
    if (pair != m_ByIdentifier.end())
        m_ByIdentifier.erase(pair);
    m_ByInstanceID.erase(found);
}

bool Remapper::ReserveInstanceIDBlock(int32_t fileIndex, int32_t highestPathID)
{
    const int64_t first = int64_t(m_NextFileInstanceID) + kFileInstanceIDStep;
    const int64_t last = first + 2 * int64_t(highestPathID);
    // The margin of one step leaves room for an ordinary ID after the block.
    if (fileIndex < 0 || highestPathID < 0 || last > std::numeric_limits<int32_t>::max() - kFileInstanceIDStep)
        return false;
    m_ReservedFirst = static_cast<int32_t>(first);
    m_ReservedLast = static_cast<int32_t>(last);
    // From a counter of 1000 with step 2, highest path ID 4 reserves 1002 to 1010, and the next
    // ordinary ID is 1012.
    m_NextFileInstanceID = m_ReservedLast;
    m_ReservedFileIndex = fileIndex;
    return true;
}

// The counter is not moved back, so the block's IDs are not handed out again.
void Remapper::ClearReservedBlock()
{
    m_ReservedFirst = 0;
    m_ReservedLast = 0;
    m_ReservedFileIndex = -1;
}

void Remapper::AdvanceNextFileInstanceID(int32_t limit)
{
    if (m_NextFileInstanceID < limit)
        m_NextFileInstanceID = limit;
}

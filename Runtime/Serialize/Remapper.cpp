#include "Runtime/Serialize/Remapper.h"

#include <iterator>
#include <limits>

#include "Runtime/BaseClasses/InstanceIDCounter.h"

Remapper::Remapper()
    : m_Pool(false, "Remapper pool", kRemapperPoolBlockSize, kRemapperPoolBubbleSize),
      m_ByIdentifier(std::less<SerializedObjectIdentifier>(), IdentifierMap::allocator_type(m_Pool)),
      m_ByInstanceID(std::less<int32_t>(), InstanceIDMap::allocator_type(m_Pool)),
      m_LastIdentifier(m_ByIdentifier.end()), m_NextFileInstanceID(kFileInstanceIDStart), m_ReservedFirst(0),
      m_ReservedLast(0), m_ReservedFileIndex(-1)
{
}

Remapper::IdentifierMap::iterator Remapper::FindPosition(const SerializedObjectIdentifier& identifier)
{
    const IdentifierMap::iterator end = m_ByIdentifier.end();
    if (m_LastIdentifier != end && !(identifier < m_LastIdentifier->first))
    {
        if (m_LastIdentifier->first == identifier)
            return m_LastIdentifier;
        // New pairs are mostly the highest yet: the last pair is then the
        // rightmost, reached from end() in one step, whereas stepping forward
        // from it climbs the whole height of the tree.
        if (m_LastIdentifier == std::prev(end))
            return end;
        const IdentifierMap::iterator next = std::next(m_LastIdentifier);
        if (next == end || !(next->first < identifier))
            return next;
    }
    return m_ByIdentifier.lower_bound(identifier);
}

bool Remapper::FindInRun(int32_t fileIndex, int32_t pathID, int32_t& instanceID) const
{
    const int64_t offset = int64_t(pathID) - m_Run.firstPathID;
    if (fileIndex != m_Run.fileIndex || offset < 0 || offset >= m_Run.length)
        return false;
    instanceID = static_cast<int32_t>(m_Run.firstInstanceID + kFileInstanceIDStep * offset);
    return true;
}

void Remapper::ExtendRun(int32_t fileIndex, int32_t pathID, int32_t instanceID)
{
    if (fileIndex == m_Run.fileIndex && int64_t(pathID) == int64_t(m_Run.firstPathID) + m_Run.length &&
        int64_t(instanceID) == m_Run.firstInstanceID + int64_t(kFileInstanceIDStep) * m_Run.length &&
        m_Run.length < std::numeric_limits<int32_t>::max())
    {
        ++m_Run.length;
        return;
    }
    m_Run = ConsecutiveRun{fileIndex, pathID, instanceID, 1};
}

int32_t Remapper::GetOrAllocateInstanceID(int32_t fileIndex, int32_t pathID)
{
    if (fileIndex == -1)
        return 0;
    if (HasReservedBlock() && fileIndex == m_ReservedFileIndex)
    {
        // A path ID outside the block would land on IDs given to other
        // objects (or wrap around); such a reference gets an ordinary ID.
        const int64_t reserved = int64_t(m_ReservedFirst) + 2 * int64_t(pathID);
        if (reserved >= m_ReservedFirst && reserved <= m_ReservedLast)
            return static_cast<int32_t>(reserved);
    }
    int32_t inRun;
    if (FindInRun(fileIndex, pathID, inRun))
        return inRun;
    const SerializedObjectIdentifier identifier = {fileIndex, pathID};
    const IdentifierMap::iterator position = FindPosition(identifier);
    if (position != m_ByIdentifier.end() && position->first == identifier)
    {
        m_LastIdentifier = position;
        return position->second;
    }
    m_NextFileInstanceID += kFileInstanceIDStep;
    // The position is the hint, and a new ID is always the highest: neither
    // insert searches.
    m_LastIdentifier = m_ByIdentifier.emplace_hint(position, identifier, m_NextFileInstanceID);
    m_ByInstanceID.emplace_hint(m_ByInstanceID.end(), m_NextFileInstanceID, identifier);
    ExtendRun(fileIndex, pathID, m_NextFileInstanceID);
    return m_NextFileInstanceID;
}

bool Remapper::LookupInstanceID(int32_t instanceID, int32_t& fileIndex, int32_t& pathID) const
{
    if (IsInReservedBlock(instanceID))
    {
        fileIndex = m_ReservedFileIndex;
        pathID = (instanceID - m_ReservedFirst) / 2;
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
    const auto found = m_ByInstanceID.find(instanceID);
    if (found == m_ByInstanceID.end())
        return;
    int32_t inRun;
    if (FindInRun(found->second.fileIndex, found->second.pathID, inRun) && inRun == instanceID)
        m_Run = ConsecutiveRun{};
    const IdentifierMap::iterator pair = m_ByIdentifier.find(found->second);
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
    if (fileIndex < 0 || highestPathID < 0 || last > std::numeric_limits<int32_t>::max() - kFileInstanceIDStep)
        return false;
    m_ReservedFirst = static_cast<int32_t>(first);
    m_ReservedLast = static_cast<int32_t>(last);
    m_NextFileInstanceID = m_ReservedLast;
    m_ReservedFileIndex = fileIndex;
    return true;
}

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

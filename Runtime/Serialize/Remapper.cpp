#include "Runtime/Serialize/Remapper.h"

#include <limits>

#include "Runtime/BaseClasses/InstanceIDCounter.h"

Remapper::Remapper()
    : m_Pool(false, "Remapper pool", kRemapperPoolBlockSize, kRemapperPoolBubbleSize),
      m_ByIdentifier(std::less<SerializedObjectIdentifier>(), IdentifierMap::allocator_type(m_Pool)),
      m_ByInstanceID(std::less<int32_t>(), InstanceIDMap::allocator_type(m_Pool)),
      m_NextFileInstanceID(kFileInstanceIDStart), m_ReservedFirst(0), m_ReservedLast(0), m_ReservedFileIndex(-1)
{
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
    const SerializedObjectIdentifier identifier = {fileIndex, pathID};
    const auto found = m_ByIdentifier.find(identifier);
    if (found != m_ByIdentifier.end())
        return found->second;
    m_NextFileInstanceID += kFileInstanceIDStep;
    m_ByIdentifier.emplace(identifier, m_NextFileInstanceID);
    m_ByInstanceID.emplace(m_NextFileInstanceID, identifier);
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
    m_ByIdentifier.erase(found->second);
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

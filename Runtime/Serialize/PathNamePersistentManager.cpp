/*
 * Turns a path into a stable index and back. The lower-cased path is the map key, and the first
 * spelling is kept in m_Paths, where its position is the index; entries are added and not removed,
 * so an index once given stays valid.
 */
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Utilities/TextUtilities.h"

PathNamePersistentManager::~PathNamePersistentManager() = default;

int32_t PathNamePersistentManager::InsertFileIdentifier(const FileIdentifier& identifier, bool create)
{
    return PathToFileIndex(identifier.pathName, create);
}

int32_t PathNamePersistentManager::PathToFileIndex(const std::string& path, bool create)
{
    // Lookup and insertion share one lock, so two threads cannot give the same new path two
    // indices.
    MutexAutoLock lock(m_FileMutex);
    std::string key = path;
    for (char& c : key)
        c = ToLower(c);
    const auto found = m_IndexByLowerCasePath.find(key);
    if (found != m_IndexByLowerCasePath.end())
        return found->second;
    if (!create)
        return -1;
    const int32_t index = static_cast<int32_t>(m_Paths.size());
    m_IndexByLowerCasePath.emplace(std::move(key), index);
    m_Paths.push_back(path);
    // Adds the base class's tables for this index, keeping them as long as m_Paths.
    AddFileSlot();
    return index;
}

std::string PathNamePersistentManager::GetPathName(int32_t fileIndex)
{
    MutexAutoLock lock(m_FileMutex);
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Paths.size())
        return std::string();
    return m_Paths[fileIndex];
}

FileIdentifier PathNamePersistentManager::GetFileIdentifier(int32_t fileIndex)
{
    return FileIdentifier(GetPathName(fileIndex), 0);
}

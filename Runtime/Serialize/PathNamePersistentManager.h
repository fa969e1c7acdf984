#pragma once
// The player's persistent manager: numbers path names in the order they are
// first registered and finds them again without regard to ASCII letter case.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/PersistentManager.h"

class PathNamePersistentManager : public PersistentManager
{
public:
    PathNamePersistentManager(int options, int cacheCount) : PersistentManager(options, cacheCount) {}
    ~PathNamePersistentManager() override;

    int32_t InsertFileIdentifier(const FileIdentifier& identifier, bool create) override;
    int32_t PathToFileIndex(const std::string& path, bool create) override;
    // Spelled as first registered; "" for an index never given.
    std::string GetPathName(int32_t fileIndex) override;
    FileIdentifier GetFileIdentifier(int32_t fileIndex) override;

private:
    std::map<std::string, int32_t> m_IndexByLowerCasePath;
    std::vector<std::string> m_Paths;
};

/*
 * Makes a uniquely named folder with mkdtemp and deletes it again; an empty m_Path means there is
 * nothing to delete.
 */
#include "Tests/TestSupport/TemporaryFolder.h"

#include <stdlib.h>

#include <vector>

#include "Runtime/Utilities/FolderOperations.h"

bool TemporaryFolder::Create(const char* prefix)
{
    Remove();
    const std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (mkdtemp(path.data()) == nullptr)
        return false;
    m_Path = path.data();
    return true;
}

void TemporaryFolder::Remove()
{
    if (m_Path.empty())
        return;
    DeleteFileOrDirectory(m_Path);
    m_Path.clear();
}

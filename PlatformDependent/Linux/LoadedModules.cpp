#include "PlatformDependent/Linux/LoadedModules.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>

namespace
{
int AddModulePath(dl_phdr_info* info, size_t, void* paths)
{
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
        static_cast<std::vector<std::string>*>(paths)->emplace_back(info->dlpi_name);
    return 0;
}
} // namespace

std::vector<std::string> LoadedModulePaths()
{
    std::vector<std::string> paths;
    dl_iterate_phdr(&AddModulePath, &paths);
    std::sort(paths.begin(), paths.end());
    return paths;
}

void KeepModulesLoadedSince(const std::vector<std::string>& before)
{
    for (const std::string& path : LoadedModulePaths())
    {
        if (std::binary_search(before.begin(), before.end(), path))
            continue;
        // Opening a mapped library again with these flags only raises its
        // count and makes it permanent; the handle is never closed on purpose.
        // A mapping the loader cannot open by name (the kernel's) is skipped.
        dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

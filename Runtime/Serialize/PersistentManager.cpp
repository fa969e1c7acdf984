// Sections: construction; path remaps; opening and closing files; identifiers;
// detaching; the process-wide instance. Loading is in PersistentManagerLoading.cpp.
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/InstanceIDCounter.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
PersistentManager* gPersistentManager = nullptr;

bool IsBuiltinResourcesPath(const std::string& path)
{
    return StrICmp(path.c_str(), kBuiltinResourcesPath) == 0;
}

// Compares a stored remap with a bare path, ignoring case. SetPathRemap and RemapToAbsolutePath
// both search with it, so m_PathRemaps has to stay sorted by this same order.
struct RemapLess
{
    bool operator()(const std::pair<std::string, std::string>& remap, const std::string& path) const
    {
        return StrICmp(remap.first, path) < 0;
    }
};
}

// ---- Construction -------------------------------------------------------------------
PersistentManager::PersistentManager(int, int cacheCount)
    : m_Remapper(new Remapper()), m_CacheCount(cacheCount), m_AllowIntegrationWithTimeout(false)
{
    gPersistentManager = this;
    SetPersistentObjectProvider(this);
}

PersistentManager::~PersistentManager()
{
    {
        MutexAutoLock lock(m_FileMutex);
        // Queued objects go while the files and the remapper still exist; both are torn down next.
        DeleteQueuedObjects();
        for (size_t i = 0; i < m_Files.size(); ++i)
            CloseFile(static_cast<int32_t>(i));
        m_Remapper.reset();
    }
    // A manager constructed later may have taken over the pointer, and that one must stay
    // registered.
    if (gPersistentManager == this)
        gPersistentManager = nullptr;
    if (GetPersistentObjectProvider() == this)
        SetPersistentObjectProvider(nullptr);
}

void PersistentManager::AddFileSlot()
{
    // The three tables grow together, so one file index is good for all of them.
    m_Files.emplace_back();
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

// ---- Path remaps ------------------------------------------------------------------------
void PersistentManager::SetPathRemap(const std::string& from, const std::string& to)
{
    // Yields the entry for from, or else the place where it belongs, so an insertion there keeps
    // the list sorted. An empty to means removal.
    auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), from, RemapLess());
    const bool exists = found != m_PathRemaps.end() && StrICmp(found->first, from) == 0;
    if (to.empty())
    {
        if (exists)
            m_PathRemaps.erase(found);
        return;
    }
    if (!exists)
        m_PathRemaps.insert(found, std::make_pair(from, to));
}

std::string PersistentManager::RemapToAbsolutePath(const std::string& path) const
{
    auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path, RemapLess());
    if (found != m_PathRemaps.end() && StrICmp(found->first, path) == 0)
        return found->second;
    return PathToAbsolutePath(path);
}

// ---- Opening and closing files --------------------------------------------------------------
SerializedFile* PersistentManager::GetSerializedFileByIndex(int32_t fileIndex)
{
    MutexAutoLock lock(m_FileMutex);
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Files.size())
        return nullptr;
    if (m_Files[fileIndex].file)
        return m_Files[fileIndex].file.get();
    // Said once: every reference into a damaged file would otherwise read
    // its header again and repeat the message.
    if (m_Files[fileIndex].rejected)
        return nullptr;

    const std::string path = GetPathName(fileIndex);
    if (path.empty())
        return nullptr;
    const std::string absolute = RemapToAbsolutePath(path);
    // A missing file is not marked rejected, so a later call looks for it again.
    if (!IsFileCreated(absolute))
        return nullptr;
    const uint32_t options = IsBuiltinResourcesPath(path) ? kSerializedFileBuiltinResourcesOption : 0u;

    FileSlot& slot = m_Files[fileIndex];
    slot.file.reset(new SerializedFile());
    ResourceImageGroup images;
    for (int i = 0; i < kResourceImageSlotCount; ++i)
    {
        const std::string imagePath = absolute + "." + kResourceImageExtensions[i];
        if (!IsFileCreated(imagePath))
            continue;
        // The slot owns the image; the group passed to the file merely borrows the pointer, so the
        // image has to last as long as the file uses it.
        slot.resourceImages[i].reset(new ResourceImage(imagePath, i == kStreamedResourceImageSlot));
        images.resourceImages[i] = slot.resourceImages[i].get();
    }
    if (!slot.file->InitializeReadFromFile(absolute, images, kSerializedFileCacheBlockSize, m_CacheCount, options))
    {
        // Drops the half-opened file together with its images. The rejected mark then makes later
        // calls return null until UnloadFile or LoadFileFromMemoryBlocks clears it.
        CloseFile(fileIndex);
        m_Files[fileIndex].rejected = true;
        return nullptr;
    }
    MapExternalReferences(fileIndex);
    // Indexed again rather than through slot, because mapping the references can add slots and
    // move the table's contents.
    return m_Files[fileIndex].file.get();
}

void PersistentManager::MapExternalReferences(int32_t fileIndex)
{
    {
        FileSlot& slot = m_Files[fileIndex];
        slot.highestPathID = std::max(slot.highestPathID, slot.file->GetHighestPathID());
    }
    // InsertFileIdentifier may add slots: index the tables afresh each time.
    const size_t count = m_Files[fileIndex].file->GetExternalReferenceCount();
    for (size_t i = 0; i < count; ++i)
    {
        const FileIdentifier identifier = m_Files[fileIndex].file->GetExternalReference(i);
        const int32_t global = InsertFileIdentifier(identifier, true);
        // Local ID 0 is the file itself, so references count from 1: if file 5 refers to files 7
        // and 9, local 1 is 7, local 2 is 9 and local 0 is 5.
        const int32_t local = static_cast<int32_t>(i + 1);
        m_GlobalToLocal[fileIndex][global] = local;
        m_LocalToGlobal[fileIndex][local] = global;
    }
    // Set after the loop so that the file's own index maps to 0 even if it lists itself as a
    // reference.
    m_GlobalToLocal[fileIndex][fileIndex] = 0;
    m_LocalToGlobal[fileIndex][0] = fileIndex;
}

// Empties the slot but keeps it, so the file index stays valid and the file can be opened again.
// The rejected mark is left to the callers.
void PersistentManager::CloseFile(int32_t fileIndex)
{
    FileSlot& slot = m_Files[fileIndex];
    // The file goes before the images whose pointers it was given.
    slot.file.reset();
    for (std::unique_ptr<ResourceImage>& image : slot.resourceImages)
        image.reset();
    m_GlobalToLocal[fileIndex].clear();
    m_LocalToGlobal[fileIndex].clear();
}

SerializedFile* PersistentManager::GetSerializedFileForPath(const std::string& path)
{
    // GetSerializedFileByIndex takes m_FileMutex again on this thread, so the mutex has to allow
    // nested locking.
    MutexAutoLock lock(m_FileMutex);
    return GetSerializedFileByIndex(PathToFileIndex(path, true));
}

bool PersistentManager::IsFileOpen(const std::string& path)
{
    MutexAutoLock lock(m_FileMutex);
    const int32_t fileIndex = PathToFileIndex(path, false);
    return fileIndex != -1 && m_Files[fileIndex].file != nullptr;
}

bool PersistentManager::LoadFileFromMemoryBlocks(const std::string& path, const std::vector<uint8_t*>& blocks,
                                                 uint32_t start, uint32_t end)
{
    MutexAutoLock lock(m_FileMutex);
    const int32_t fileIndex = PathToFileIndex(path, true);
    CloseFile(fileIndex);
    m_Files[fileIndex].rejected = false;
    const uint32_t options = kSerializedFileReadOption | (IsBuiltinResourcesPath(path) ? kSerializedFileBuiltinResourcesOption : 0u);
    m_Files[fileIndex].file.reset(new SerializedFile());
    if (!m_Files[fileIndex].file->InitializeReadFromMemoryBlocks(blocks, end, start, options, RemapToAbsolutePath(path)))
    {
        CloseFile(fileIndex);
        return false;
    }
    MapExternalReferences(fileIndex);
    // Taken inside m_FileMutex, here and in UnloadFile; keep that order. IsStreamLoaded takes this
    // lock alone, so it need not wait while a file is being opened.
    MutexAutoLock streamLock(m_StreamPathsMutex);
    m_StreamLoadedPaths.insert(path);
    return true;
}

void PersistentManager::UnloadFile(const std::string& path)
{
    MutexAutoLock lock(m_FileMutex);
    const int32_t fileIndex = PathToFileIndex(path, false);
    if (fileIndex == -1)
        return;
    // Cleared before the test for an open file, because a rejected file has none open and could
    // otherwise not be tried again from disk.
    m_Files[fileIndex].rejected = false;
    if (m_Files[fileIndex].file == nullptr)
        return;
    CloseFile(fileIndex);
    MutexAutoLock streamLock(m_StreamPathsMutex);
    m_StreamLoadedPaths.erase(path);
}

void PersistentManager::UnloadUnusedFiles()
{
    MutexAutoLock lock(m_FileMutex);
    int unloaded = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        if (!m_Files[i].file)
            continue;
        // A file read from disk is reopened by GetSerializedFileByIndex when next needed; the
        // memory blocks behind the other kind are not remembered here, so such a file stays open.
        if (m_Files[i].file->IsMemoryBacked())
        {
            ++kept;
            continue;
        }
        CloseFile(static_cast<int32_t>(i));
        ++unloaded;
    }
    PrintfConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
                  unloaded, kept, 0);
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    MutexAutoLock lock(m_StreamPathsMutex);
    return m_StreamLoadedPaths.count(path) != 0;
}

// ---- Identifiers ------------------------------------------------------------------------------
int32_t PersistentManager::PathAndLocalIDToInstanceID(const std::string& path, int32_t pathID)
{
    MutexAutoLock lock(m_FileMutex);
    return m_Remapper->GetOrAllocateInstanceID(PathToFileIndex(path, true), pathID);
}

int32_t PersistentManager::FileIDToInstanceID(int32_t fileID, int32_t pathID)
{
    if (pathID == 0 || m_ActiveFiles.empty())
        return 0;
    // File IDs are local to the file last in m_ActiveFiles. With file 5 active and local 2 mapped
    // to 9, fileID 2 gives an instance ID in file 9, while fileID 0 means file 5 itself.
    const int32_t active = m_ActiveFiles.back();
    int32_t global = active;
    if (fileID != 0)
    {
        const std::map<int32_t, int32_t>& localToGlobal = m_LocalToGlobal[active];
        const auto found = localToGlobal.find(fileID);
        if (found == localToGlobal.end())
            return 0;
        global = found->second;
    }
    return m_Remapper->GetOrAllocateInstanceID(global, pathID);
}

void PersistentManager::InstanceIDToFileID(int32_t instanceID, int32_t& fileID, int32_t& pathID)
{
    // Both stay 0, which FileIDToInstanceID reads back as no object, if the instance ID is unknown
    // or no file is active.
    fileID = 0;
    pathID = 0;
    int32_t global = -1;
    int32_t localPathID = 0;
    if (instanceID == 0 || m_ActiveFiles.empty() || !m_Remapper->LookupInstanceID(instanceID, global, localPathID))
        return;
    const int32_t active = m_ActiveFiles.back();
    std::map<int32_t, int32_t>& globalToLocal = m_GlobalToLocal[active];
    const auto found = globalToLocal.find(global);
    if (found != globalToLocal.end())
    {
        fileID = found->second;
        pathID = localPathID;
        return;
    }
    // A new external reference needs the open file to record it in.
    SerializedFile* file = m_Files[active].file.get();
    if (file == nullptr)
        return;
    file->AddExternalReference(GetFileIdentifier(global));
    // The count after adding is the new local ID, matching the i + 1 of MapExternalReferences: a
    // file with two references records the new one as 3.
    const int32_t local = static_cast<int32_t>(file->GetExternalReferenceCount());
    globalToLocal[global] = local;
    m_LocalToGlobal[active][local] = global;
    fileID = local;
    pathID = localPathID;
}

void PersistentManager::SetInstanceIDLimits()
{
    m_Remapper->AdvanceNextFileInstanceID(kFileInstanceIDAfterGlobalManagers);
    Object::ResetRuntimeInstanceIDCounter();
}

// ---- Detaching ------------------------------------------------------------------------------------
void PersistentManager::UnpersistObject(int32_t instanceID, int mode)
{
    Object* object = Object::IDToPointer(instanceID);
    // A null object is let through: an ID whose object is not in memory can still lose its
    // mapping.
    if (object != nullptr && !object->IsPersistent())
        return;
    MutexAutoLock lock(m_FileMutex);
    if (mode == 1)
    {
        int32_t fileIndex = -1;
        int32_t pathID = 0;
        // Has to run before Remove, which drops the mapping that this lookup needs.
        // GetSerializedFileByIndex may open the file here just to mark the object.
        if (m_Remapper->LookupInstanceID(instanceID, fileIndex, pathID))
        {
            if (SerializedFile* file = GetSerializedFileByIndex(fileIndex))
                file->MarkDestroyed(pathID);
        }
    }
    m_Remapper->Remove(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

// ---- The process-wide instance ---------------------------------------------------------------------------
PersistentManager& GetPersistentManager()
{
    // Requires a living manager; where there may be none, GetPersistentManagerPtr returns null
    // instead.
    return *gPersistentManager;
}

PersistentManager* GetPersistentManagerPtr()
{
    return gPersistentManager;
}

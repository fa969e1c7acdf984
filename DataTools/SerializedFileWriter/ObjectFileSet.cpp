// Sections: the reference context while writing; building the set; writing.
#include "DataTools/SerializedFileWriter/ObjectFileSet.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PersistentObjectProvider.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

// ---- The reference context while writing ----------------------------------------------
namespace
{
// Stands in for the persistent manager while one file's objects are written,
// so references become (file ID, path ID) of that file.
class WritingFileContext : public PersistentObjectProvider
{
public:
    using LocateFunction = bool (*)(const void* set, int32_t instanceID, std::string& fileName, int32_t& pathID);

    // Remembers the current provider before installing itself, and the destructor puts that one
    // back, so nested contexts must end in the reverse order of their creation.
    WritingFileContext(const void* set, LocateFunction locate, const std::string& fileName, SerializedFileWriter& writer)
        : m_Set(set), m_Locate(locate), m_FileName(fileName), m_Writer(writer), m_Previous(GetPersistentObjectProvider())
    {
        SetPersistentObjectProvider(this);
    }
    ~WritingFileContext() override { SetPersistentObjectProvider(m_Previous); }

    // An object outside the set becomes (0, 0), one in the file being written gets file ID 0 with
    // its path ID, and one in another file of the set gets the ID that AddExternal returns for
    // that file. Writing an object can therefore add to the writer's externals.
    void InstanceIDToLocalIdentifier(int32_t instanceID, int32_t& fileID, int32_t& pathID) override
    {
        std::string fileName;
        fileID = 0;
        pathID = 0;
        if (!m_Locate(m_Set, instanceID, fileName, pathID))
            return;
        fileID = fileName == m_FileName ? 0 : m_Writer.AddExternal(FileIdentifier(fileName, 0));
    }

    // Nothing is loaded while writing, so the remaining calls answer with null, false or 0, or do
    // nothing.
    Object* LoadFromActivationQueue(int32_t) override { return nullptr; }
    Object* ReadObject(int32_t) override { return nullptr; }
    bool IsObjectAvailable(int32_t) override { return false; }
    void UnpersistObject(int32_t, int) override {}
    int32_t FileIDToInstanceID(int32_t, int32_t) override { return 0; }

private:
    const void* m_Set;
    LocateFunction m_Locate;
    std::string m_FileName;
    SerializedFileWriter& m_Writer;
    PersistentObjectProvider* m_Previous;
};

// The context holds the set as an untyped pointer; BuildFile passes its own this, which makes the
// cast back valid.
bool LocateInSet(const void* set, int32_t instanceID, std::string& fileName, int32_t& pathID)
{
    return static_cast<const ObjectFileSet*>(set)->FindObject(instanceID, fileName, pathID);
}
}

// ---- Building the set ----------------------------------------------------------------------
ObjectFileSet::ObjectFileSet(const SerializedFileWriterOptions& options) : m_Options(options) {}

// Adding a known name again changes nothing, so a file keeps the position of its first mention,
// and WriteAll follows that order. A file without objects is still written.
void ObjectFileSet::AddFile(const std::string& fileName)
{
    if (m_Files.count(fileName) != 0)
        return;
    m_Files[fileName];
    m_FileOrder.push_back(fileName);
}

// Returns the path ID given to the object, or 0 when the object already has a place in any file of
// the set or the ID is taken in this one. The file stays in the set even then. Only the object's
// address is kept, so the object must live until the files are written.
int32_t ObjectFileSet::AddObject(const std::string& fileName, Object& object, int32_t pathID)
{
    AddFile(fileName);
    FileContents& file = m_Files[fileName];
    if (m_Locations.count(object.GetInstanceID()) != 0)
        return 0;
    // Zero asks for the next free ID of this file.
    if (pathID == 0)
        pathID = file.nextPathID;
    // The insert tests the ID and reserves it in one step.
    if (!file.usedPathIDs.insert(pathID).second)
        return 0;
    file.objects.push_back(StoredObject{&object, pathID});
    // Stays above the highest ID used so far: if the next ID is 1, an explicit 10 moves it to 11,
    // and a later explicit 5 leaves it at 11.
    file.nextPathID = pathID + 1 > file.nextPathID ? pathID + 1 : file.nextPathID;
    m_Locations[object.GetInstanceID()] = Location{fileName, pathID};
    return pathID;
}

// A second image for the same slot of a file replaces the first.
void ObjectFileSet::SetResourceImage(const std::string& fileName, int slot, const SerializedBytes& data)
{
    AddFile(fileName);
    m_Files[fileName].resourceImages[slot] = data;
}

// Leaves both outputs untouched when the object is not found; the writing context relies on this
// to keep its path ID at 0.
bool ObjectFileSet::FindObject(int32_t instanceID, std::string& fileName, int32_t& pathID) const
{
    const auto found = m_Locations.find(instanceID);
    if (found == m_Locations.end())
        return false;
    fileName = found->second.fileName;
    pathID = found->second.pathID;
    return true;
}

// ---- Writing ---------------------------------------------------------------------------------------
bool ObjectFileSet::BuildFile(const std::string& fileName, SerializedFileWriter& writer) const
{
    const auto found = m_Files.find(fileName);
    if (found == m_Files.end())
        return false;
    // Must live through the whole loop, since the objects' references are translated through it as
    // they are transferred. Its destructor restores the previous provider on the early return too.
    WritingFileContext context(this, &LocateInSet, fileName, writer);
    for (const StoredObject& stored : found->second.objects)
    {
        ByteVector bytes(kMemSerializationTemp);
        MemoryCacheWriter cache(bytes);
        StreamWriteTransfer transfer(kReadWriteFromSerializedFile, 0, -2, 0);
        transfer.SetCacheWriter(cache);
        stored.object->VirtualRedirectTransfer(transfer);
        // The buffer is read only once the transfer has been completed; a failure gives up the
        // whole file.
        if (!transfer.CompleteWriting())
            return false;
        writer.AddObject(stored.pathID, stored.object->GetClassIDVirtual(), SerializedBytes(bytes.begin(), bytes.end()));
    }
    for (const auto& image : found->second.resourceImages)
        writer.SetResourceImage(image.first, image.second);
    return true;
}

// Stops at the first file that fails; files written before it stay on disk.
bool ObjectFileSet::WriteAll(const std::string& folder) const
{
    if (!CreateDirectoryTree(folder))
    {
        ErrorString("Could not create the folder '" + folder + "'");
        return false;
    }
    for (const std::string& fileName : m_FileOrder)
    {
        // A fresh writer for each file keeps the externals and objects of one file out of the
        // next.
        SerializedFileWriter writer(m_Options);
        const std::string path = AppendPathName(folder, fileName);
        // File names may name subfolders ("level0" or "levels/level0").
        if (!CreateDirectoryTree(PathWithoutLastComponent(path)) || !BuildFile(fileName, writer) ||
            !writer.WriteToFile(path))
        {
            ErrorString("Could not write the serialized file '" + path + "'");
            return false;
        }
    }
    return true;
}

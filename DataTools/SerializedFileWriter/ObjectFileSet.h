#pragma once
// ObjectFileSet: live objects assigned to serialized files, written through
// their own write transfers. A reference to an object of the same file is
// written with file ID 0, one to an object of another file of the set adds
// that file to the writing file's external references, and one to an object
// outside the set is written as null.
//
// Files are named as the persistent manager will know them ("mainData",
// "level0", "sharedassets0.assets", or any path), and written under a folder.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataTools/SerializedFileWriter/SerializedFileWriter.h"

class Object;

class ObjectFileSet
{
public:
    explicit ObjectFileSet(const SerializedFileWriterOptions& options = SerializedFileWriterOptions());

    // Adds an empty file; files are written in the order they were added.
    void AddFile(const std::string& fileName);
    // Path ID 0 takes the file's next free one (1, 2, ...). Returns the path
    // ID, or 0 when the object is already in the set or the ID is taken.
    int32_t AddObject(const std::string& fileName, Object& object, int32_t pathID = 0);
    // Gives the file a companion resource image (slot 0 "resG", 1 "res", 2 "resS").
    void SetResourceImage(const std::string& fileName, int slot, const SerializedBytes& data);

    // Where an object will be stored; false when it is not in the set.
    bool FindObject(int32_t instanceID, std::string& fileName, int32_t& pathID) const;
    const std::vector<std::string>& GetFileNames() const { return m_FileOrder; }

    // Serializes the file's objects into a writer. False when the file is unknown.
    bool BuildFile(const std::string& fileName, SerializedFileWriter& writer) const;
    // Every file under folder, as folder/<file name>; missing folders are made.
    bool WriteAll(const std::string& folder) const;

private:
    struct StoredObject
    {
        Object* object;
        int32_t pathID;
    };
    struct FileContents
    {
        std::vector<StoredObject> objects;
        std::set<int32_t> usedPathIDs;
        int32_t nextPathID = 1;
        std::map<int, SerializedBytes> resourceImages;
    };
    struct Location
    {
        std::string fileName;
        int32_t pathID;
    };

    SerializedFileWriterOptions m_Options;
    std::vector<std::string> m_FileOrder;
    std::map<std::string, FileContents> m_Files;
    std::map<int32_t, Location> m_Locations;
};

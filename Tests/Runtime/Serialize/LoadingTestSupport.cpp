/*
 * Saves chosen assets to fixture files and finds, destroys or forgets the objects loaded back.
 * WriteAssetFiles makes live objects from the records, writes them and destroys them again, so a
 * test starts from stored data. Both cleanup functions work on what LiveLoadedObjects returns.
 */
#include "Tests/Runtime/Serialize/LoadingTestSupport.h"

#include <gtest/gtest.h>

#include "Tests/Runtime/Serialize/SerializedFileTestClasses.h"
#include "DataTools/SerializedFileWriter/ObjectFileSet.h"

void WriteAssetFiles(const std::vector<AssetRecord>& records)
{
    // The assets are all made before a reference is set, so a record may refer to a later one, as
    // the last link of a chain refers to the first.
    std::vector<LoadingAsset*> made;
    for (const AssetRecord& record : records)
    {
        made.push_back(static_cast<LoadingAsset*>(
            CreateObjectFromClassID(LoadingAsset::kClassID, 0, kMemBaseObject, kCreateAndRegister)));
        made.back()->m_Value = record.value;
    }
    ObjectFileSet files;
    for (size_t i = 0; i < records.size(); ++i)
    {
        if (records[i].reference >= 0)
            made[i]->m_Reference = PPtr<Object>(made[records[i].reference]);
        files.AddObject(records[i].file, *made[i], records[i].pathID);
    }
    EXPECT_TRUE(files.WriteAll(GetFixtureFolder()));
    for (LoadingAsset* asset : made)
        DestroyEngineObject(asset);
}

std::vector<AssetRecord> ChainOfAssets(const std::string& file, int count, int (*reference)(int index, int count))
{
    std::vector<AssetRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(AssetRecord{file, i + 1, i + 1, reference ? reference(i, count) : -1});
    return records;
}

std::vector<Object*> LiveLoadedObjects()
{
    std::vector<int32_t> ids;
    Object::FindAllDerivedObjects(Object::kClassID, &ids, true);
    std::vector<Object*> objects;
    for (int32_t id : ids)
    {
        if (id > 0)
            objects.push_back(Object::IDToPointer(id));
    }
    return objects;
}

void DestroyLiveLoadedObjects()
{
    for (Object* object : LiveLoadedObjects())
        DestroyEngineObject(object);
}

void ForgetLiveLoadedObjects()
{
    // The lock is held from the listing to the last delete.
    LockObjectCreation();
    for (Object* object : LiveLoadedObjects())
        DeleteObjectInternal(object);
    UnlockObjectCreation();
}

std::vector<int> FinishLoadModesOf(int32_t instanceID)
{
    LoadingAsset* asset = DynamicCast<LoadingAsset>(Object::IDToPointer(instanceID));
    // An empty list would mean a live asset whose FinishLoad has not run, so -1 marks the missing
    // one.
    return asset ? asset->finishLoadModes : std::vector<int>{-1};
}

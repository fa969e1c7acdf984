// Feeds one serialized file through the persistent manager the way web-stream
// data reaches it (memory blocks): header and metadata checks, every object
// of the table read and awoken on demand (references resolved through the
// file's externals), the table queries, then destruction and unloading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char kFuzzPath[] = "fuzzed.assets";

std::vector<uint8_t*> CopyIntoBlocks(const uint8_t* data, size_t size)
{
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < size || blocks.empty(); at += kSerializedFileMemoryBlockSize)
    {
        const size_t count = size - at < size_t(kSerializedFileMemoryBlockSize) ? size - at : kSerializedFileMemoryBlockSize;
        // Exactly the bytes given: the address sanitizer sees any read past them.
        uint8_t* block = static_cast<uint8_t*>(std::malloc(count > 0 ? count : 1));
        if (count > 0)
            std::memcpy(block, data + at, count);
        blocks.push_back(block);
    }
    return blocks;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    SetLogMainThreadToCurrent();
    // Every class of the player, started as the player starts them: every
    // stored object the player reads is read and awoken here.
    RegisterAllClasses(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InitializeObjectModel();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4 * kSerializedFileMemoryBlockSize)
        return 0;
    std::vector<uint8_t*> blocks = CopyIntoBlocks(data, size);
    {
        PathNamePersistentManager manager(0, 2);
        std::vector<Object*> loaded;
        if (manager.LoadFileFromMemoryBlocks(kFuzzPath, blocks, 0, static_cast<uint32_t>(size)))
        {
            std::vector<int32_t> pathIDs;
            manager.Lock();
            SerializedFile* file = manager.GetSerializedFileForPath(kFuzzPath);
            for (const ObjectTableEntry& entry : file->GetObjectTable())
            {
                if (file->IsAvailable(entry.pathID))
                    (void)file->GetClassID(entry.pathID);
                pathIDs.push_back(entry.pathID);
            }
            manager.Unlock();
            for (int32_t pathID : pathIDs)
            {
                const int32_t instanceID = manager.PathAndLocalIDToInstanceID(kFuzzPath, pathID);
                (void)manager.IsObjectAvailable(instanceID);
                if (Object* object = PPtr<Object>(instanceID).Resolve())
                    loaded.push_back(object);
            }
        }
        // Loaded objects may have loaded others on demand: destroy every live one
        // the manager mapped, newest first.
        for (auto object = loaded.rbegin(); object != loaded.rend(); ++object)
            DestroyEngineObject(*object);
        std::vector<Object*> rest;
        for (int32_t id = manager.GetRemapper().GetNextFileInstanceID(); id > 0; id -= 2)
        {
            if (Object* object = Object::IDToPointer(id))
                rest.push_back(object);
        }
        for (Object* object : rest)
            DestroyEngineObject(object);
        manager.UnloadFile(kFuzzPath);
    }
    for (uint8_t* block : blocks)
        std::free(block);
    return 0;
}

/*
 * Registers the test classes with the object model and builds the byte images, memory blocks and
 * files that the serialized-file tests read. GetSerializedFileTestClassEntries hands over the
 * entry functions that must run before an object of these classes can be produced. The fixture
 * helpers then go from field values to stream bytes, and from there to a file in the process's
 * folder or to heap blocks that the caller frees.
 */
#include "Tests/Runtime/Serialize/SerializedFileTestClasses.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/PathNameUtility.h"

IMPLEMENT_OBJECT_CLASS(FixtureAsset, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(FixtureAsset)
IMPLEMENT_OBJECT_CLASS(ImageBackedAsset, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(ImageBackedAsset)

template <>
const char* ShortReadingAsset<201>::GetClassStringStatic() { return "ShortReadingBuiltin"; }
// The template has no general definition of this method, so each class ID needs its own
// specialisation, placed before the explicit instantiations below.
template <>
const char* ShortReadingAsset<114>::GetClassStringStatic() { return "MonoBehaviour"; }

template <int ID>
Object* ShortReadingAsset<ID>::Produce(MemoryLabel label, ObjectCreationMode mode)
{
    return ProduceObjectOfClass<ShortReadingAsset<ID>, kConcreteClass>(label, mode);
}
template <int ID>
void ShortReadingAsset<ID>::RegisterNativeClassStatic()
{
    RegisterNativeClassOf<ShortReadingAsset<ID>, kConcreteClass>();
}
template <int ID>
void ShortReadingAsset<ID>::VirtualRedirectTransfer(StreamWriteTransfer& transfer) { Transfer(transfer); }
template <int ID>
void ShortReadingAsset<ID>::VirtualRedirectTransfer(StreamReadTransfer& transfer) { Transfer(transfer); }

// The members above are defined only in this source file, so the instantiations here are what
// other sources link to; a new ID needs its own line.
template class ShortReadingAsset<201>;
template class ShortReadingAsset<114>;

namespace
{
template <class T>
int RegisterTestClass()
{
    RegisterInitializeClass(T::kClassID, &T::RegisterNativeClassStatic, nullptr, nullptr, nullptr);
    return T::kClassID;
}
}

const std::vector<ClassEntryFunction>& GetSerializedFileTestClassEntries()
{
    static const std::vector<ClassEntryFunction> entries = {
        &RegisterTestClass<FixtureAsset>,
        &RegisterTestClass<ShortReadingBuiltin>,
        &RegisterTestClass<ShortReadingScript>,
        &RegisterTestClass<ImageBackedAsset>,
    };
    return entries;
}

// ---- Fixture files -------------------------------------------------------------------
const std::string& GetFixtureFolder()
{
    // The lambda runs once, on the first call. Running it again would delete fixtures already
    // written. The process ID keeps parallel test runs apart, and the delete clears leftovers of
    // an earlier process that had the same ID.
    static const std::string folder = [] {
        const char* temporary = std::getenv("TMPDIR");
        // A TMPDIR that is set but empty counts as unset.
        std::string base = temporary && *temporary ? temporary : "/tmp";
        std::string path = AppendPathName(base, "ovana-serialized-" + std::to_string(getpid()));
        DeleteFileOrDirectory(path);
        CreateDirectoryTree(path);
        return path;
    }();
    return folder;
}

std::string WriteFixtureFile(const std::string& name, const SerializedBytes& bytes)
{
    const std::string path = AppendPathName(GetFixtureFolder(), name);
    WriteFileBytes(bytes.data(), bytes.size(), path);
    return path;
}

// Repeats by hand the order of FixtureAsset::Transfer: value, name, alignment, one reference as
// file ID and path ID, then the count of an empty reference array. A change to that method has to
// be made here too.
SerializedBytes FixtureAssetBytes(int32_t value, const std::string& name)
{
    ByteVector bytes;
    MemoryCacheWriter cache(bytes);
    StreamWriteTransfer transfer(kReadWriteFromSerializedFile);
    transfer.SetCacheWriter(cache);
    int32_t fileID = 0;
    int32_t pathID = 0;
    std::string text = name;
    int32_t count = 0;
    transfer.Transfer("m_Value", value);
    transfer.Transfer("m_Name", text);
    transfer.Align();
    transfer.Transfer("m_FileID", fileID);
    transfer.Transfer("m_PathID", pathID);
    transfer.Transfer("size", count);
    transfer.CompleteWriting();
    return SerializedBytes(bytes.begin(), bytes.end());
}

std::vector<uint8_t*> MakeMemoryBlocks(const SerializedBytes& bytes, size_t offset)
{
    std::vector<uint8_t*> blocks;
    const size_t total = offset + bytes.size();
    // The second condition gives one block even when there is nothing to hold. With 102400-byte
    // blocks, an offset of 150000 puts the first byte at position 47600 of the second block, and
    // the zeroed first block is filler.
    for (size_t at = 0; at < total || blocks.empty(); at += kSerializedFileMemoryBlockSize)
        blocks.push_back(static_cast<uint8_t*>(std::calloc(kSerializedFileMemoryBlockSize, 1)));
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const size_t at = offset + i;
        blocks[at / kSerializedFileMemoryBlockSize][at % kSerializedFileMemoryBlockSize] = bytes[i];
    }
    return blocks;
}

void FreeMemoryBlocks(std::vector<uint8_t*>& blocks)
{
    for (uint8_t* block : blocks)
        std::free(block);
    blocks.clear();
}

void PatchWord(SerializedBytes& bytes, size_t at, uint32_t value)
{
    // Copies in the host's byte order, and by memcpy because the offset need not be aligned. The
    // caller keeps at + 4 within the bytes.
    std::memcpy(&bytes[at], &value, sizeof(value));
}

uint32_t ReadBigEndianWord(const SerializedBytes& bytes, size_t at)
{
    // The pointer argument selects the overload that takes a byte pointer, so this does not call
    // itself.
    return ReadBigEndianWord(&bytes[at]);
}

#pragma once
// Engine classes of the serialized-file tests, registered with the object
// model by the test environment (SerializedFileTestEnvironment.cpp), and
// helpers that write fixture files into a per-process temporary folder.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "DataTools/SerializedFileWriter/SerializedFileWriter.h"

// A stored asset with a value, a name and references.
class FixtureAsset : public Object
{
    DECLARE_OBJECT_CLASS(FixtureAsset, kFirstTestClassID + 0, Object)
public:
    FixtureAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    void FinishLoad(int mode) override { finishLoadModes.push_back(mode); }

    int32_t m_Value = 0;
    std::string m_Name;
    PPtr<Object> m_Reference;
    std::vector<PPtr<Object>> m_References;
    std::vector<int> finishLoadModes;
};

// Writes two values and reads back only the first: every read ends 4 bytes short.
template <int ID>
class ShortReadingAsset : public Object
{
public:
    enum : int { kClassID = ID };
    using Super = Object;
    ShortReadingAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
    static const char* GetClassStringStatic();
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode);
    static void RegisterNativeClassStatic();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("m_First", m_First);
        if (!transfer.IsReading())
            transfer.Transfer("m_Second", m_Second);
    }
    void VirtualRedirectTransfer(StreamWriteTransfer& transfer) override;
    void VirtualRedirectTransfer(StreamReadTransfer& transfer) override;

    int32_t m_First = 0;
    int32_t m_Second = 0;
};
using ShortReadingBuiltin = ShortReadingAsset<201>;
// The script behaviour's class ID, which has its own mismatch message.
using ShortReadingScript = ShortReadingAsset<114>;

// Reads an array out of resource image slot 0 ("resG"); writes the two words
// (count, offset) that point into it.
class ImageBackedAsset : public Object
{
    DECLARE_OBJECT_CLASS(ImageBackedAsset, kFirstTestClassID + 2, Object)
public:
    ImageBackedAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()

    int32_t m_ImageCount = 0;
    int32_t m_ImageOffset = 0;
    dynamic_array<uint8_t> m_Data;
};

template <class TransferFunction>
void FixtureAsset::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Value);
    TRANSFER(m_Name);
    transfer.Align();
    TRANSFER(m_Reference);
    TRANSFER(m_References);
}

template <class TransferFunction>
void ImageBackedAsset::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
    {
        transfer.SetActiveResourceImage(0);
        transfer.Transfer("m_Data", m_Data);
    }
    else
    {
        TRANSFER(m_ImageCount);
        TRANSFER(m_ImageOffset);
    }
}

// The test classes' entry functions, for RegisterAllClasses.
const std::vector<ClassEntryFunction>& GetSerializedFileTestClassEntries();

// ---- Fixture files -------------------------------------------------------------------
// A fresh folder for this process (under the system's temporary folder).
const std::string& GetFixtureFolder();
// folder/name, written with the bytes.
std::string WriteFixtureFile(const std::string& name, const SerializedBytes& bytes);
// The stream form of an object with file-local references (no file context:
// references are written as null).
SerializedBytes FixtureAssetBytes(int32_t value, const std::string& name);
// Copies bytes into 102400-byte blocks as web-stream data holds them; the
// caller frees them with FreeMemoryBlocks.
std::vector<uint8_t*> MakeMemoryBlocks(const SerializedBytes& bytes, size_t offset = 0);
void FreeMemoryBlocks(std::vector<uint8_t*>& blocks);
// Little-endian 32-bit word at a byte offset, for patching fixtures.
void PatchWord(SerializedBytes& bytes, size_t at, uint32_t value);
uint32_t ReadBigEndianWord(const SerializedBytes& bytes, size_t at);

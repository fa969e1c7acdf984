#pragma once
// The flag words every transfer kind carries: transfer flags (what kind of
// stream this is) and meta flags (what a field asks of the transfer).

#include <cstdint>

// Transfer flags, tested by class transfer routines.
enum TransferInstructionFlags : uint32_t
{
    kNoTransferInstructionFlags = 0,
    // References are stored as (m_FileID, m_PathID) of the current file context
    // instead of raw instance IDs.
    kReadWriteFromSerializedFile = 0x1,
    // Type trees only: fields marked kNoIndexMetaFlag get index -1.
    kSkipIndexOfMarkedFields = 0x20,
    kSerializedFileRead = 0x100,
    // One object's state is copied into another of the same class: classes skip
    // the links between a game object and its components.
    kPerformObjectCopy = 0x4000,
    // Read on the loading thread; the object is not in the instance-ID map yet.
    kThreadedObjectLoad = 0x800000,
};

// Meta flags of a field. Values not named here are carried as given.
enum TransferMetaFlags : uint32_t
{
    kNoTransferMetaFlags = 0,
    // Carried by the array node of strings and the colour's "rgba" field.
    kPlainDataMetaFlag = 0x1,
    // Reference collection follows this reference.
    kCollectReferenceMetaFlag = 0x40,
    // With kSkipIndexOfMarkedFields the node gets no index.
    kNoIndexMetaFlag = 0x1000,
    // The stream is aligned to 4 bytes after this node's data.
    kAlignBytesMetaFlag = 0x4000,
    // This node or one of its descendants carries kAlignBytesMetaFlag.
    kAnyChildUsesAlignBytesMetaFlag = 0x8000,
    // Carried by the vector value types' nodes.
    kVectorValueMetaFlag = 0x200000,
};

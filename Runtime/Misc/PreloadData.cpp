/*
 * Registers PreloadData as a concrete class and implements its serialization with the transfer
 * types included here.
 */
#include "Runtime/Misc/PreloadData.h"

#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(PreloadData, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(PreloadData)

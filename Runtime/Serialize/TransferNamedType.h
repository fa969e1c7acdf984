#pragma once
// Fields whose stored type name is the C one ("int") rather than the sized
// name a 32-bit integer gets ("SInt32"). The bytes are the same; only the
// type tree differs.

#include <cstdint>

#include "Runtime/Serialize/TypeTreeTransfer.h"

template <class TransferFunction>
void TransferAsInt(TransferFunction& transfer, const char* name, std::int32_t& value, std::uint32_t metaFlags = 0)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.TransferFieldAs(name, "int", value, metaFlags);
    else
        transfer.Transfer(name, value, metaFlags);
}

/*
 * Sets up a transfer that points at the caller's functor, which must outlive its use.
 */
#include "Runtime/Serialize/ReferenceRemapTransfer.h"

ReferenceRemapTransfer::ReferenceRemapTransfer(GenerateIDFunctor& functor, uint32_t flags, bool writeBack)
    : m_Functor(&functor), m_CurrentMetaFlags(0), m_Flags(flags), m_WriteBack(writeBack), m_Reserved(0)
{
    m_MetaFlags.reserve(4);
    // The first entry matches the initial m_CurrentMetaFlags, 0.
    m_MetaFlags.push_back(0);
}

#pragma once
// A check of a debug symbol file's bytes ("<image>.mdb") before the runtime
// reads them. The runtime trusts every offset and count in the file, walks
// each method's line-number program to its end marker without a bound, and
// aborts the process on an opcode it does not know; a damaged file would
// crash the player while an exception's trace is built. The check reads
// each table, each method's record and line-number program the way the
// runtime will, inside the file's bytes.

#include <cstddef>
#include <string>

// False with what is wrong in reason.
bool ManagedSymbolFileFitsItsBytes(const unsigned char* bytes, size_t size, std::string& reason);

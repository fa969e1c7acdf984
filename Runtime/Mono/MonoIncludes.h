#pragma once
// The runtime's embedding interface, in one place, and the calls of the
// older runtime that this one no longer has.
//
// Sections: the runtime's headers; calls the current runtime lacks.

#include <cstdint>

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/threads.h>

// Exported by the runtime library but not declared by its public headers.
extern "C" {
uint32_t mono_parse_default_optimizations(const char* text);
void mono_set_defaults(int verboseLevel, uint32_t optimizations);
}

// ---- Calls the current runtime lacks ----------------------------------------------
// Code security, the verifier switch, socket security, the unhandled-exception
// policy and the thread-pool and thread shutdown calls are gone from the
// runtime; start-up and shutdown keep their place in the sequence as no-ops.
namespace mono_legacy
{
inline void SecuritySetMode(int) {}
inline void VerifierSetMode(int) {}
inline void SocketSecurityEnabledSet(bool) {}
inline void UnhandledExceptionPolicySet(int) {}
inline void ThreadsSetShuttingDown() {}
inline void ThreadPoolCleanup() {}
inline void ThreadSuspendAllOtherThreads() {}
}

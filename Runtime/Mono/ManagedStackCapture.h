#pragma once
// The managed frames of a thread interrupted by a signal, written as text
// from inside the handler: one line a frame, "  at Namespace.Class.Method
// (IL offset)", innermost first. Uses only the runtime's async-signal-safe
// walk and copies names by hand (no allocation, no formatting library).

#include <cstddef>

// Gives the bytes written into text (never more than capacity).
size_t CaptureManagedStackInSignalHandler(void* signalContext, char* text, size_t capacity);

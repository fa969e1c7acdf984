#pragma once
// What the devices and their buffers ask of the GL itself: whether the
// current context lists an extension, and where an entry point is.

// Whether the extension text lists name as a whole token: a hit counts only
// at the start of the text or right after a space, and when a space or the
// end follows. A null or empty name, or one holding a space, is never found.
bool HasGLExtension(const char* extensions, const char* name);

// HasGLExtension on the current context's extension text, fetched on the
// first call that finds one and kept for the rest of the run (the player
// makes one context). False while there is no text (no context yet); the
// next call tries again.
bool QueryGLExtension(const char* name);

// A symbol of the running program and the libraries it loaded (the program
// opened once, lazily and locally, and kept); null when the program cannot be
// opened or the symbol is missing. Under libglvnd an extension's entry points
// are not exported at all: the devices ask the display (eglGetProcAddress)
// for what this does not find.
void* GetGLProcAddress(const char* symbol);

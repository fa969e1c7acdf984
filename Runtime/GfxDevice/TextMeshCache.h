#pragma once
// The text layout cache lives in the GUI, above the fonts and the engine
// core that must empty it (a font texture rebuilt under cached meshes, a
// level loaded, the engine cleaned up): its module installs the flush here.

using TextMeshCacheFlushFunction = void (*)();

// Null removes it.
void SetTextMeshCacheFlush(TextMeshCacheFlushFunction flush);
// Nothing when no cache is installed.
void FlushTextMeshCache();

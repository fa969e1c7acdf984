#pragma once
// The demo behaviours' stored fields: the data builder starts the scripting
// host on the output folder's "Managed" images, binds the demo behaviours to
// their scripts and sets their fields from a table, so that the write
// transfer stores the values with the scene and the player's script logs them.
//
// Sections: the runtime; the table.

#include <string>

class MonoBehaviour;
class MonoManager;
class Transform;

// ---- The runtime ------------------------------------------------------------------------------
// Starts the managed runtime on <data folder>/Managed (once per process);
// false with a message when the engine's image or the script image (the
// demo's, or the game's) is not there: the demo's behaviours are then
// written without their fields.
bool StartDemoScriptRuntime(const std::string& dataFolder, const char* scriptImage = "DemoScripts.dll");
// Puts the build's script manager in its slot and loads its images; false
// when the runtime is not running or the demo image did not load.
bool LoadDemoScriptImages(MonoManager& manager);
// Empties the slot again (when LoadDemoScriptImages filled it) before the build's objects go.
void ForgetDemoScriptImages();

// ---- The table ----------------------------------------------------------------------------------
// Binds the behaviour to its script, so that its fields are written with it
// (a script whose fields are missing from the file could not be read back).
// Nothing happens while the runtime is not running.
void BindDemoBehaviour(MonoBehaviour& behaviour);
// Sets the bound behaviour's fields from the table's rows; the anchor is the
// transform its reference field points to.
void SetDemoBehaviourFields(MonoBehaviour& behaviour, Transform* anchor);

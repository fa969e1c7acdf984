#pragma once
// The game's "Data" folder (ovana-databuilder --game): the global managers
// and level 0 in "mainData", the levels' shared assets, level 1 in "level0"
// and the built-in resources, written from the game's script image
// (GameScripts.dll) in the folder's "Managed" folder: its constants name the
// tags, layers and objects, every behaviour class gets its script asset, and
// the behaviours' stored fields are set through the managed runtime.

#include <string>

struct GameDataVariant
{
    // Empty: level 0 is the title scene; else the builder's test scene of
    // that name, with the probes of GameProbes.dll.
    std::string testScene;
    // A script component of a class of an extra script image on level 0's main camera.
    std::string cameraScriptImage;
    std::string cameraScriptClass;
    // The text tables' folder; empty: the built-in tables.
    std::string textsFolder;
};

// The script images the game's folder is built from.
extern const char kGameScriptsImage[];
extern const char kGameProbesImage[];

// Writes the folder; the object model and the managed runtime must be
// started on it. False, with the reason, when the game's images or
// constants do not allow a build, or a file cannot be written.
bool WriteGameDataFolder(const std::string& folder, const GameDataVariant& variant, std::string& error);

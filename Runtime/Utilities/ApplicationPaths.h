#pragma once
// The application's folders as scripts see them ("dataPath",
// "streamingAssetsPath", "temporaryCachePath", "persistentDataPath"), built on
// the folders the platform layer hands over at start-up.

#include <string>

// Filled by the platform layer before the engine starts. An empty entry means
// the system gave none.
struct PlatformFolders
{
    std::string bundle;    // holds the "Data" folder
    std::string documents; // persistent data
    std::string caches;    // temporary cache
    std::string library;   // the user's library folder (the download cache lives there)
    std::string fonts;     // the system font files dynamic fonts fall back on
};

void SetPlatformFolders(const PlatformFolders& folders);
const PlatformFolders& GetPlatformFolders();

std::string GetApplicationDataPath();      // bundle + "Data"
std::string GetStreamingAssetsPath();      // data path + "Raw"
// Created when missing; "" when the system gave none or it could not be created.
std::string GetApplicationTemporaryCachePath();
std::string GetApplicationPersistentDataPath();

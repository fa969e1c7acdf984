#pragma once
// The game's localised pictures: textures that carry words, one per
// language and key (GameConstants.Pictures), drawn in block letters and
// listed among the resources at the path the game's ResourceCache.PathFor
// forms for the language and the key. The title is drawn in the default
// language and in French, the badge in the default language only, so a
// French device falls back to the default language's badge.
//
// Sections: the pictures; paths.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

// ---- The pictures ---------------------------------------------------------------------------------
// Stored in the file; false, with the reason kept, when a picture or its
// path cannot be made.
bool AddGamePictures(GameBuildContext& context, const std::string& file);

// ---- Paths --------------------------------------------------------------------------------------
// ResourceCache.PathFor (language, key), run in the builder's runtime; empty
// (with the reason kept) when the game's image has no such method.
std::string GamePicturePath(GameBuildContext& context, const std::string& language, const std::string& key);

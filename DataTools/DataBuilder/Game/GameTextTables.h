#pragma once
// The game's text tables: one JSON document per language (the files of
// DataTools/DataBuilder/GameTexts, built in, or those of a folder given to
// the builder), each read by the game's own TextTable.Parse through the
// runtime the builder starts and checked to hold every GameConstants.TextKeys
// key, then stored as a text asset among the resources at the path the
// game's Localization forms for its language (the file name without
// ".json"). The default language must have a table.
//
// Sections: the tables; text resources.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

typedef struct _MonoImage MonoImage;
class TextAsset;

// ---- The tables ------------------------------------------------------------------------------
// False, with the reason kept in the context naming the file (and the key),
// when a table is not valid UTF-8, fails Parse or lacks a key, or when the
// default language has none. An empty folder means the built-in tables.
bool AddGameTextTables(GameBuildContext& context, const std::string& file, MonoImage* game,
                       const std::string& folder);

// ---- Text resources ----------------------------------------------------------------------------
// A text asset of the name holding the text, stored in the file and listed
// among the resources under the path; null when the context has no resources.
TextAsset* AddGameTextResource(GameBuildContext& context, const std::string& file, const std::string& path,
                               const std::string& name, const std::string& text);

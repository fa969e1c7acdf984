#pragma once
// The game's own literals as the game's script image declares them: the
// string constants of the nested classes of GameConstants, read through the
// managed runtime the builder starts, so that the scenes it writes use the
// game's names. The tags and layers among them are registered with the tag
// tables, which the tag manager of "mainData" stores.
//
// Sections: the table; reading; tags and layers.

#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _MonoImage MonoImage;

// ---- The table --------------------------------------------------------------------------------
class GameConstantsTable
{
public:
    // "Tags.Camera" and its value, for every string constant of the nested classes.
    std::map<std::string, std::string> values;
    // The Tags and Layers entries in the order the class declares them: (name, value).
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<std::pair<std::string, std::string>> layers;

    // The value of an entry the build needs ("Layers.Ground"); false, with
    // the reason naming it, when it is missing or empty.
    bool Require(const std::string& entry, std::string& value, std::string& error) const;
};

// ---- Reading --------------------------------------------------------------------------------------
// Reads GameConstants from the image; false with the reason when the image
// has no such class.
bool ReadGameConstants(MonoImage* image, GameConstantsTable& table, std::string& error);

// ---- Tags and layers ----------------------------------------------------------------------------------
// Registers every tag and layer entry: a built-in name keeps its number, any
// other tag takes the next user tag and any other layer the next user layer
// from 8 on. False, with the reason naming the entries, for an empty entry,
// two entries of one name, or more layers than the 24 user layers hold.
bool RegisterGameTagsAndLayers(const GameConstantsTable& table, std::string& error);

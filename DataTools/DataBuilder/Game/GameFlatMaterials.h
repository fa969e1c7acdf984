#pragma once
// Materials of one flat colour, for the game's shapes (houses, stalls,
// peasants, props): each draws a 4 x 4 texture of its colour, named after
// the material with "Texture" appended, under a white tint, on a diffuse
// shader. Both are stored in the file and found by name afterwards.

#include <optional>
#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"
#include "Runtime/Math/Color.h"

struct GameFlatMaterialRow
{
    const char* name;
    ColorRGBAf color;
};

// One material a row, in the rows' order, on the shader of that instance
// ID. Without a shader, or when a texture or material cannot be made, the
// build fails with failure and no further row is made: answers false.
bool AddGameFlatMaterials(GameBuildContext& context, const std::string& file, std::optional<int> shaderID,
                          const GameFlatMaterialRow* rows, int rowCount, const std::string& failure);

template <int N>
bool AddGameFlatMaterials(GameBuildContext& context, const std::string& file, std::optional<int> shaderID,
                          const GameFlatMaterialRow (&rows)[N], const std::string& failure)
{
    return AddGameFlatMaterials(context, file, shaderID, rows, N, failure);
}

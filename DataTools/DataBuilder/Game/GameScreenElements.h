#pragma once
// The screens' interface elements from a table: each on its own object
// under the root, named for its id (a GameConstants entry), laid out for
// 960 x 640 with its pivot at the top left and scale mode 0, optionally a
// grid of uniform columns and rows (or row lines of its own). The title,
// loading, in-game, pause and results screens lay theirs out through here.

#include <cstddef>
#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameFieldTable.h"
#include "DataTools/DataBuilder/Game/GameSceneKit.h"
#include "Runtime/Math/Rect.h"

class GameObject;

struct GameScreenElement
{
    const char* idConstant;
    Rectf rect;
    // 1 x 1: no grid rows are written.
    int columns = 1;
    int rows = 1;
    // Empty: uniform rows (LayoutGrid.Validate makes them).
    std::vector<float> rowLines = {};
};

void AddScreenElements(GameBuildContext& context, const std::string& file, GameObject* root,
                       const GameScreenElement* elements, std::size_t count);

template <std::size_t N>
void AddScreenElements(GameBuildContext& context, const std::string& file, GameObject* root,
                       const GameScreenElement (&elements)[N])
{
    AddScreenElements(context, file, root, elements, N);
}

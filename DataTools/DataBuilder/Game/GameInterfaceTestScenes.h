#pragma once
// The interface's test scenes: elements and the manager while playing
// (rectangles, children, hover, grids and cell styles, style kinds, a second
// manager, duplicate ids, a tagged object without an element); a duplicate
// id without destroyDuplicate; the screen turned to portrait and back; edit
// mode under scripted touches; and the mute button of level 0's interface.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildInterfaceElements(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildInterfaceDuplicateId(GameBuildContext& context, const std::string& file,
                                      const GameSharedAssets& assets);
GameObject* BuildInterfaceRotation(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildInterfaceEditMode(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildMuteButton(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);

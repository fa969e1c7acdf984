#pragma once
// The screens' test scenes: the screen controller over recording screens
// (its list led by a null entry, a second screen of id 0 after the first,
// the fader black before the first switch); the screens' drawing kit with
// the start button's style and a label style; and the menu scene's title
// screen as level 0 builds it, with a probe of its entrance; and the
// column title screen with its picture cache, with the localised pictures
// and the column loading screen (id 1, then a stand-in of the in-game
// screen), and without any picture over a stand-in loading screen.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

GameObject* BuildScreenController(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildScreenGui(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildTitleScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
GameObject* BuildColumnTitleScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Built without the localised pictures (GameTestScene::withoutPictures); the probe shows the screen twice.
GameObject* BuildColumnTitleWithoutPicture(GameBuildContext& context, const std::string& file,
                                           const GameSharedAssets& assets);

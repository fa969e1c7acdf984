#pragma once
// The menu scene's screens: the title's artwork (hills that rise in from
// below, a golden logo plaque, the start button's two looks), the "Menu"
// root that the title screen activates (the title camera and its banner),
// and on the scene's "Interface" root the screen controller, the screens'
// elements, the start button's style holder and the centred TitleScreen
// (id 0, through black, its music the title's, its click the screens').
//
// Sections: artwork; the menu root; the controller and the title screen.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameLevels.h"

class MonoBehaviour;

// ---- Artwork ---------------------------------------------------------------------------------------
// Powers of two with alpha: the hills 256 x 128 (clear above them), the logo
// 256 x 128 (clear outside its plaque), the button's looks 64 x 64.
extern const char kTitleHillsTexture[];
extern const char kTitleLogoTexture[];
extern const char kTitleButtonTexture[];
extern const char kTitleButtonHeldTexture[];

// Into the file, once a build (a second call finds them).
void AddTitleArt(GameBuildContext& context, const std::string& file);

// ---- The menu root ---------------------------------------------------------------------------------
// "Menu" (GameConstants.Objects.Menu) holding the title camera (tagged main,
// clearing to dusk violet), the sun and the banner in front of the camera;
// answers the camera's game object.
GameObject* AddMenuRoot(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);

// ---- The controller and the title screen --------------------------------------------------------------
// A ScreenController on the object whose screens are those components, in order.
MonoBehaviour* AddScreenController(GameBuildContext& context, const std::string& file, GameObject* holder,
                                   const std::vector<GameObjectReference>& screens);

// The start button's style holder on a child of the root ("Start Button
// Style"): the button's two looks, the game's font, centred white text that
// turns gold while held.
void AddStartButtonStyle(GameBuildContext& context, const std::string& file, GameObject* root);
// The footer line's look: the game's font, small, centred, warm white.
GameStyleLook FooterStyleLook();

// The screens' elements of the centred title under the root, laid out for
// 960 x 640 (pivot top left, scaled with the screen); its style holder; the
// TitleScreen of id 0 and transition 1 on the root, and a controller there
// holding it, then the later screens in their order. Needs the menu root
// and the title art in the build.
void AddTitleScreen(GameBuildContext& context, const std::string& file, GameObject* root,
                    const std::vector<GameObjectReference>& laterScreens = {});

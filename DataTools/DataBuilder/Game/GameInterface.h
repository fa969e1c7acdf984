#pragma once
// A scene's interface: the interface manager on the scene's "Interface" root
// (which carries the manager tag) with the game's skin, overlay styles and
// handles, and interface elements on objects of their own, each with the
// element tag and named for its id, laid out for the game's 960 x 640 screen
// and storing that as its last screen size (the manager's first relayout
// runs before any element has started), and its layout grid as
// LayoutGrid.Validate leaves it (run through the builder's runtime once
// every field row is set).
//
// Sections: the manager; elements; the game's elements.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"
#include "Runtime/Math/Rect.h"

class GameObject;
class MonoBehaviour;

// The screen size every element of the game's scenes is laid out for.
extern const int kInterfaceLayoutWidth;
extern const int kInterfaceLayoutHeight;

// ---- The manager ---------------------------------------------------------------------------------
// Needs the game's look (AddGameLook) in the build.
MonoBehaviour* AddInterfaceManager(GameBuildContext& context, const std::string& file, GameObject* root);

// ---- Elements --------------------------------------------------------------------------------------
// An element of the id and rectangle on a new object under the parent (an
// element nests in another element when its parent carries the element tag).
// Further rows go through context.fields.
MonoBehaviour* AddInterfaceElement(GameBuildContext& context, const std::string& file, GameObject* parent,
                                   const std::string& id, const Rectf& rect);
// The element's object, found by its id; null when none was made.
GameObject* FindInterfaceElementObject(GameBuildContext& context, const std::string& id);

// ---- The game's elements ------------------------------------------------------------------------------
// The manager, the mute button and every element the game's screens and the
// HUD look up, under the root.
void AddGameInterface(GameBuildContext& context, const std::string& file, GameObject* root);
// The manager and those elements without the mute button: the layout a
// scene's HUD asks for.
void AddGameLayout(GameBuildContext& context, const std::string& file, GameObject* root);

#pragma once
// The cursor image the player draws itself, at the mouse position, on top of
// the rendered frame. The player settings give the default image and hotspot;
// the render step draws it after the GUI repaint.

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class Object;

struct CursorRecord
{
    std::int32_t texture = 0; // instance ID of a Texture2D; 0 = none
    Vector2f hotspot;         // pixels
};

struct CursorState
{
    CursorRecord defaultCursor;
    CursorRecord currentCursor; // the one drawn
};

// What drawing the cursor needs of the screen manager, the input manager, the
// texture and the GUI drawing comes from the pointer's owner (CursorSource.h),
// the textures (TextureServices.h) and the cameras' GUI textures
// (GUITextureDrawing.h); without them nothing is drawn.

// Created empty on first use.
CursorState& GetCursorState();
// A null texture changes nothing; otherwise both records take it.
void SetDefaultCursor(Object* texture, float hotspotX, float hotspotY);
// Null when there is none or it is gone and cannot be loaded.
Object* GetCursorTexture();
// The screen rectangle the texture is drawn into: it hangs down from the
// hotspot in the bottom-up pixel space, so its height is negative.
Rectf CalculateCursorRect(const Vector2f& mousePosition, const Vector2f& hotspot, int textureWidth, int textureHeight);
void DrawSoftwareCursor();
void CleanupCursors();

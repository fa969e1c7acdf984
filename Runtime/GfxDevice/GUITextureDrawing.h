#pragma once
// GUITextureDrawing: what the software cursor asks of the cameras' GUI
// textures: drawing one texture in pixel space over the whole window.
// Provided by the cameras' module from its install; until then the
// NullGUITextureDrawing answers: nothing is drawn.
//
// Sections: the interface; the installer.

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class Object;

// ---- The interface -------------------------------------------------------------------------
class GUITextureDrawing
{
public:
    virtual ~GUITextureDrawing() = default;
    // Viewport over the whole window and pixel-space matrices.
    virtual void SetupScreenSpaceDrawing() = 0;
    // Full texture rectangle, no borders.
    virtual void DrawGUITextureSimple(const Rectf& screenRect, Object& texture, const ColorRGBA8& color,
                                      Object* material) = 0;
};

class NullGUITextureDrawing : public GUITextureDrawing
{
public:
    void SetupScreenSpaceDrawing() override {}
    void DrawGUITextureSimple(const Rectf&, Object&, const ColorRGBA8&, Object*) override {}
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullGUITextureDrawing back.
void SetGUITextureDrawing(GUITextureDrawing* drawing);
// The installed drawing, else the NullGUITextureDrawing.
GUITextureDrawing& GetGUITextureDrawing();
bool IsGUITextureDrawingInstalled();

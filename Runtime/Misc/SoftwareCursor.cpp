/*
 * Keeps the cursor image and hotspot in one heap-allocated state and draws the image at the mouse
 * position through the GUI texture drawing. SetDefaultCursor fills the state, DrawSoftwareCursor
 * reads it and CleanupCursors frees it. The texture is held by instance ID and resolved again for
 * each draw.
 */
#include "Runtime/Misc/SoftwareCursor.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/CursorSource.h"
#include "Runtime/GfxDevice/GUITextureDrawing.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Serialize/StoredValueTypes.h"

namespace
{
CursorState* gCursorState = nullptr;

const ColorRGBAf kCursorTint(0.5f, 0.5f, 0.5f, 0.5f);

// The device matrices the screen-space set-up replaces.
class SavedDeviceMatrices
{
public:
    // Copies the matrices by value; the destructor writes them back on whichever path leaves the
    // scope.
    explicit SavedDeviceMatrices(GfxDevice& device)
        : m_Device(device),
          m_World(device.GetWorldMatrix()),
          m_View(device.GetViewMatrix()),
          m_Projection(device.GetProjectionMatrix())
    {
    }
    ~SavedDeviceMatrices()
    {
        m_Device.SetWorldMatrix(m_World);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetProjectionMatrix(m_Projection);
    }
    // A copy would restore the matrices a second time when it was destroyed.
    SavedDeviceMatrices(const SavedDeviceMatrices&) = delete;
    SavedDeviceMatrices& operator=(const SavedDeviceMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
} // namespace


CursorState& GetCursorState()
{
    if (gCursorState == nullptr)
        gCursorState = OVANA_NEW(CursorState, kMemDefault);
    return *gCursorState;
}

void SetDefaultCursor(Object* texture, float hotspotX, float hotspotY)
{
    if (texture == nullptr)
        return;
    CursorRecord record;
    record.texture = texture->GetInstanceID();
    record.hotspot = Vector2f(hotspotX, hotspotY);
    CursorState& state = GetCursorState();
    state.defaultCursor = record;
    state.currentCursor = record;
}

Object* GetCursorTexture()
{
    // No state means no cursor was ever set. Reading must not make one: the
    // cursor is drawn every frame, and the first frame would allocate it.
    if (gCursorState == nullptr)
        return nullptr;
    return ForeignClassPPtr<Texture2DClassTag>(GetCursorState().currentCursor.texture).Resolve();
}

Rectf CalculateCursorRect(const Vector2f& mousePosition, const Vector2f& hotspot, int textureWidth, int textureHeight)
{
    // The casts drop the fraction, so the rectangle starts on whole pixels. Mouse (100.7, 200.2),
    // hotspot (4, 3) and a 32 by 32 texture give left 96, top 203 and height -32, which spans y
    // from 203 down to 171.
    const float left = static_cast<float>(static_cast<int>(mousePosition.x - hotspot.x));
    const float top = static_cast<float>(static_cast<int>(mousePosition.y + hotspot.y));
    return Rectf(left, top, static_cast<float>(textureWidth), -static_cast<float>(textureHeight));
}

void DrawSoftwareCursor()
{
    Object* texture = GetCursorTexture();
    // Tested before GetGfxDevice is called below, and before any matrix changes.
    if (texture == nullptr || !IsGfxDevice())
        return;
    CursorSource& cursor = GetCursorSource();
    if (!cursor.IsCursorVisible())
        return;

    TextureServices& textures = GetTextureServices();
    GUITextureDrawing& drawing = GetGUITextureDrawing();
    // Must come before SetupScreenSpaceDrawing, which replaces the matrices, and stay in scope
    // until the draw call is done.
    SavedDeviceMatrices saved(GetGfxDevice());
    drawing.SetupScreenSpaceDrawing();
    const Rectf rect = CalculateCursorRect(cursor.GetMousePosition(), GetCursorState().currentCursor.hotspot,
                                           textures.GetTextureWidth(*texture), textures.GetTextureHeight(*texture));
    drawing.DrawGUITextureSimple(rect, *texture, ColorRGBA8(kCursorTint), nullptr);
}

void CleanupCursors()
{
    // GetCursorState creates the state if there is none, so the delete has an object even when no
    // cursor was set.
    OVANA_DELETE(&GetCursorState(), kMemDefault);
    // Without this, GetCursorState would go on returning the freed state; with it, a later use
    // makes a new one.
    gCursorState = nullptr;
}

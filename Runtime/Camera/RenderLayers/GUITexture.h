#pragma once
// Textured rectangles in GUI screen pixels, optionally as a nine-slice with
// fixed borders, with a colour and a material: the immediate-mode GUI's
// style drawing, the script call Graphics.DrawTexture and the software
// cursor draw through these.
//
// Sections: the geometry; drawing.

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class Material;
class Texture;
namespace Prismoda
{
class PropertySheet;
}

// ---- The geometry -----------------------------------------------------------------------------------
// One vertex of the dynamic chunk: position, colour, first texture coordinate.
struct GUITextureVertex
{
    float x, y, z;
    ColorRGBA8 color;
    float u, v;
};
static_assert(sizeof(GUITextureVertex) == 24, "position, colour and uv, interleaved");

struct GUITextureBorders
{
    int left = 0, right = 0, top = 0, bottom = 0;
    bool Any() const { return left != 0 || right != 0 || top != 0 || bottom != 0; }
};

const int kGUITextureMaxVertices = 16;
const int kGUITextureMaxIndices = 54;

// The rectangle snapped to whole pixels (floor(v + 0.5)): 4 vertices and 6
// indices without borders, 16 and 54 with them (texture width and height in
// pixels give the borders' texture coordinates). Returns the vertex count;
// indexCount gets the index count.
int BuildGUITextureGeometry(const Rectf& screenRect, const Rectf& sourceRect, const GUITextureBorders& borders,
                            int textureWidth, int textureHeight, const ColorRGBA8& color,
                            GUITextureVertex* vertices, std::uint16_t* indices, int& indexCount);

// ---- Drawing -------------------------------------------------------------------------------------------
// A null texture logs "DrawGUITexture: texture is null" and draws nothing;
// a dynamic buffer without room skips the rectangle.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, const GUITextureBorders& borders,
                    const ColorRGBA8& color, Material* material);
void DrawGUITextureWithBorder(const Rectf& screenRect, Texture* texture, const GUITextureBorders& borders,
                              const ColorRGBA8& color, Material* material);
void DrawGUITextureSimple(const Rectf& screenRect, Texture* texture, const ColorRGBA8& color, Material* material);
// "_MainTex" of the sheet becomes the texture, scaled by its UV scale (and,
// for a 2D texture of a size not a power of two, by its data size over its
// device size).
void SetGUITextureProperty(Prismoda::PropertySheet& sheet, Texture* texture);

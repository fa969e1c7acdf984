#pragma once
// The GUI's own materials and its clip texture, made on first use from the
// built-in shaders and kept for the process (hidden, never saved): the blend
// material textured rectangles are drawn with, the blit material, and the
// text material the font texture's glyphs are drawn with. Each fades by the
// 16x16 clip texture, installed as the global "_GUIClipTexture". A material
// destroyed meanwhile is made again. Main thread only.

class Material;
class Texture2D;

// Null when the built-in shader cannot be loaded (the resource manager logs it).
Material* GetGUIBlendMaterial();
Material* GetGUIBlitMaterial();
Material* GetGUITextMaterial();

// Makes the clip texture once (alpha 0 on its outermost texels, point
// filtered, clamped) and sets it as the global "_GUIClipTexture".
void InitializeGUIClipTexture();
// Null before InitializeGUIClipTexture.
Texture2D* GetGUIClipTexture();

#pragma once
// The screen grabs of grab passes: one unnamed grab texture, taken anew each
// time an unnamed grab pass is applied, and named grab textures, each taken
// once until the render loop returns them after its camera. The textures
// come from the temporary render-texture pool.

#include "Runtime/Shaders/Properties/FastPropertyName.h"

class RenderTexture;

namespace Prismoda
{
// Grabs the current target for the pass's texture name (-1: unnamed) and
// installs the texture as the global texture property of that name (or
// "_GrabTexture"), its matrix mapping clip space to texture coordinates.
// Nothing outside camera rendering or when no texture can be had.
void GrabScreenForPass(FastPropertyName grabTextureName);

// Returns every grab texture to the pool (the render loop's clean-up after a
// camera).
void ReleaseGrabTextures();
// Forgets them without returning them (the pool is gone or going).
void ForgetGrabTextures();

// The texture a name holds now (-1: the unnamed one), or null.
RenderTexture* GetGrabTexture(FastPropertyName grabTextureName);
} // namespace Prismoda

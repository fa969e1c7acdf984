#pragma once
// A camera's image filters: the script components with "OnRenderImage" on
// its game object, in two chains (after the opaque objects, and after the
// whole camera), each ordered by component index. A chain reads the
// camera's image from a temporary texture, each filter writing the next,
// the last into the camera's target. The blit draws a texture over a
// target with a material, by default "Hidden/BlitCopy".
//
// Sections: the chains; running a chain; blits.

#include <vector>

#include "Runtime/GameCode/ScriptComponentAreaHooks.h"

class Material;
class RenderTexture;
class Texture;

// The position of the behaviour in its game object's components, -1 without one.
int GetComponentIndexOf(const Behaviour& behaviour);

class ImageFilters
{
public:
    ImageFilters() = default;
    // A camera destroyed between the two chains still returns its textures.
    ~ImageFilters() { ReleaseTextures(); }
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // ---- The chains ----
    void AddImageFilter(const ImageFilter& filter);
    // Every filter of that behaviour and function, from both chains.
    void RemoveImageFilter(const ImageFilter& filter);
    const std::vector<ImageFilter>& GetAfterOpaqueFilters() const { return m_AfterOpaque; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_Final; }
    bool HasFilters() const { return !m_AfterOpaque.empty() || !m_Final.empty(); }

    // ---- Running a chain ----
    // Takes the texture the camera draws into and the one after the opaque chain.
    void Prepare(bool intermediate, bool hdr);
    RenderTexture* GetFirstTexture() const { return m_FirstTexture; }
    RenderTexture* GetSecondTexture() const { return m_SecondTexture; }
    RenderTexture* GetCurrentTarget() const { return m_CurrentTarget; }
    RenderTexture* GetSourceTexture(bool intermediate, bool consumed) const;
    void DoRender(RenderTexture* target, bool intermediate, bool opaqueOnly, bool grabbed, bool hdr);
    // Both textures back to the pool, for a render whose final chain does not run.
    void ReleaseTextures();

    // ---- Blits ----
    // Any texture as the source: the shell stretches its lower-resolution
    // target (a texture, not a render texture) onto the screen with it.
    static void Blit(Texture* source, RenderTexture* destination);
    // Pass -1 draws every pass of the material.
    static void BlitWithMaterial(Texture* source, RenderTexture* destination, Material& material, int pass,
                                 bool setTarget);

private:
    RenderTexture* MakeLDRReplacement(RenderTexture* texture);
    void Release(RenderTexture* texture);

    std::vector<ImageFilter> m_AfterOpaque;
    std::vector<ImageFilter> m_Final;
    // The chain being run: a filter that disables itself or another one
    // changes the lists, not the chain of this frame.
    std::vector<ImageFilter> m_Running;
    RenderTexture* m_FirstTexture = nullptr;
    RenderTexture* m_SecondTexture = nullptr;
    RenderTexture* m_CurrentTarget = nullptr;
};

// Whether render textures of any size can be drawn into; logs the reason
// once per run when not.
bool CanUseImageFilterTextures();
// Lets the reason be logged again: for tests that check the once-only message more than once in a process.
void ForgetImageFilterMessageLogged();

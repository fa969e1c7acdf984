using OvanaEngine;

// An after-opaque image filter for the player's tests: the opaque objects
// and the background inverted; the transparent objects are drawn over the
// inverted image afterwards.
public class InvertOpaqueImage : MonoBehaviour
{
    Material invert;

    [ImageEffectOpaque]
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (invert == null)
            invert = InvertMaterial.Create();
        Graphics.Blit(source, destination, invert);
    }
}

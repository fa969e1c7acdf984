using OvanaEngine;

// An image filter for the player's tests: the camera's finished frame with
// every colour channel inverted (255 - c), alpha kept.
public class InvertImage : MonoBehaviour
{
    Material invert;

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (invert == null)
            invert = InvertMaterial.Create();
        Graphics.Blit(source, destination, invert);
    }
}

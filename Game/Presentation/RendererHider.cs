using OvanaEngine;

// Hides its object's renderer when it starts (a marker seen only while building the scene).
public class RendererHider : MonoBehaviour
{
    void Start()
    {
        renderer.enabled = false;
    }
}

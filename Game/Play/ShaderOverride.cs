using OvanaEngine;

// Sets a shader on the shared materials of every renderer of its object and
// its children: every other object using those materials shows it too.
public class ShaderOverride : MonoBehaviour
{
    public Shader shader;

    void Start()
    {
        Renderer[] renderers = GetComponentsInChildren<Renderer>();
        for (int i = 0; i < renderers.Length; ++i)
            ApplyShader(renderers[i]);
    }

    public void ApplyShader(Renderer renderer)
    {
        renderer.sharedMaterial.shader = shader;
    }
}

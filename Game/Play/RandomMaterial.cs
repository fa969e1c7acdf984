using OvanaEngine;

// Gives the renderer of its own object one material drawn from the
// candidates when it starts; an empty array fails with the index error.
public class RandomMaterial : MonoBehaviour
{
    public Material[] materials;

    void Start()
    {
        renderer.material = materials[GameRandom.range(0, materials.Length)];
    }
}

using OvanaEngine;

// Varies a prop when it starts: one material drawn from the candidates goes
// to every renderer of the group, and one decoration drawn from the variants
// is switched on. The materials go first, so a variant that cannot be drawn
// (an empty array fails with the index error) leaves them applied; a variant
// that has been destroyed switches nothing on.
public class RandomAppearance : MonoBehaviour
{
    public Renderer[] renderers;
    public Material[] materials;
    public GameObject[] variants;

    void Start()
    {
        Material chosen = materials[GameRandom.range(0, materials.Length)];
        for (int i = 0; i < renderers.Length; ++i)
            renderers[i].material = chosen;
        GameObject variant = variants[GameRandom.range(0, variants.Length)];
        if (variant != null)
            variant.SetActive(true);
    }
}

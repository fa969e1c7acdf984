using System.Collections.Generic;
using OvanaEngine;

// One of several authored variants of a prop, chosen when it starts: every
// other variant is destroyed, and two messages reach the chosen one's actor.
public class VariantChooser : MonoBehaviour
{
    public List<GameObject> variants = new List<GameObject>();
    public VariantActor chosen;

    void Start()
    {
        int keep = GameRandom.range(0, variants.Count);
        for (int i = variants.Count - 1; i >= 0; --i)
            if (i != keep)
                Destroy(variants[i]);
        chosen = variants[keep].GetComponent<VariantActor>();
    }

    public void PlayChosenFirstSound()
    {
        chosen.PlayFirstVariantSound();
    }

    public void TriggerChosen()
    {
        chosen.TriggerVariant();
    }
}

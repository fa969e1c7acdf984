using System.Collections.Generic;
using OvanaEngine;

// The foundation helpers' cases that need the engine: draws of its generator.
public class FoundationCases : MonoBehaviour
{
    void Start()
    {
        Probe.Row("RangeExcluding(6,0,2) in 6000 draws", () =>
        {
            Dictionary<int, int> seen = new Dictionary<int, int>();
            for (int i = 0; i < 6000; ++i)
            {
                int draw = RandomUtil.RangeExcluding(6, 0, 2);
                seen[draw] = seen.ContainsKey(draw) ? seen[draw] + 1 : 1;
            }
            List<int> values = new List<int>(seen.Keys);
            values.Sort();
            return string.Join(" ", values.ConvertAll(v => v.ToString()).ToArray());
        });
        Probe.Row("RangeExcluding(5,6,5)", () => RandomUtil.RangeExcluding(5, 6, 5));
        Probe.Row("RandomElement of one", () => RandomUtil.RandomElement(new string[] { "only" }));
        // The builder registered the constants' tags and layers.
        Probe.Row("layer of Layers.Ground", () => LayerMask.NameToLayer(GameConstants.Layers.Ground));
        Probe.Row("object tagged Tags.Camera", () => GameObject.FindWithTag(GameConstants.Tags.Camera).name);
    }
}

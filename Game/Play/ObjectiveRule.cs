using System;

// One objective of a level, set in the scene on the results behaviour: a
// counter summed over unit types, perhaps as a share of those units,
// compared with a threshold, worth a reward when met.
[Serializable]
public class ObjectiveRule
{
    public UnitDescriptor.UnitType[] unitTypes;
    // Copied into the outcome.
    public int id;
    public ObjectiveMeasure measure;
    public ObjectiveComparison comparison;
    public float threshold;
    public ObjectiveValueMode ratioMode;
    public int reward;
}

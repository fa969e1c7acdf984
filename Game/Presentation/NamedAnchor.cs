using System;
using OvanaEngine;

// A transform under a name, for AnchorRegistry.
[Serializable]
public class NamedAnchor
{
    public string name;
    public Transform transform;
}

using System;
using OvanaEngine;

// Objects that AnchorAttacher puts on the anchor of a name, snapped to its
// position and rotation when the flags say so.
[Serializable]
public class AnchorAttachment
{
    public string anchorName;
    public Transform[] objects;
    public bool snapPosition = true;
    public bool snapRotation = true;
}

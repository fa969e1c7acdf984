using System;
using OvanaEngine;

// An element's rotation and the point it turns about.
[Serializable]
public class ElementAnchor
{
    // The snap mode of the anchor point, as the pivot's.
    public int mode = 1;
    // Degrees; the element is drawn turned by this angle about its anchor point.
    public float rotation;
    // Normalised, as the pivot's point.
    public Vector2 point = new Vector2(0.5f, 0.5f);
}

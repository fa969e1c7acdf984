using System;
using OvanaEngine;

// The point of an element that keeps its relative place inside the parent
// when the parent changes size, and how the editor lets it be placed.
[Serializable]
public class ElementPivot
{
    // The snap mode of a placement by hand: 0 the pivot stays at (0, 0) and
    // cannot be placed, 1 each coordinate snaps to 0, 0.5 or 1, 2 free.
    public int mode = 1;
    // In the element's normalised coordinates: (0, 0) top left, (1, 1) bottom right.
    public Vector2 point = new Vector2(0.5f, 0.5f);
}

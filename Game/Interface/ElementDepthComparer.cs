using System.Collections.Generic;

// Orders interface elements by depth, lower first, destroyed or missing
// elements last: the first of a sorted list is the one drawn on top.
public class ElementDepthComparer : IComparer<InterfaceElement>
{
    public int Compare(InterfaceElement a, InterfaceElement b)
    {
        bool aMissing = a == null;
        bool bMissing = b == null;
        if (aMissing || bMissing)
            return aMissing == bMissing ? 0 : aMissing ? 1 : -1;
        return a.depth.CompareTo(b.depth);
    }
}

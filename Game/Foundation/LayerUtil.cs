using OvanaEngine;

// Layer masks from layer numbers and names, and membership tests. Shift
// counts are taken modulo 32 everywhere, so a name that is no layer (the
// engine answers -1) stands for layer 31, and layer 33 for layer 1.
public static class LayerUtil
{
    public static LayerMask MaskOfLayer(int layer)
    {
        return 1 << (layer & 31);
    }

    public static LayerMask MaskOfName(string name)
    {
        return 1 << (LayerMask.NameToLayer(name) & 31);
    }

    public static bool LayerInMask(LayerMask mask, string name)
    {
        return (mask & MaskOfName(name)) != 0;
    }

    public static bool LayerIndexInMask(LayerMask mask, int layer)
    {
        return (mask & (1 << (layer & 31))) != 0;
    }
}

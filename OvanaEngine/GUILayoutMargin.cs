namespace OvanaEngine
{
    // A layout entry's four margins as plain numbers, read once where the
    // layout measures and places its entries. A group keeps its own margin
    // in one rather than in a RectOffset: a RectOffset is a native record
    // with a finaliser, and the layout makes its groups anew each GUI pass,
    // so each would outlive its first collection waiting for the finaliser
    // and be carried into the old generation.
    internal struct GUILayoutMargin
    {
        public int left, right, top, bottom;

        public GUILayoutMargin(RectOffset offset)
        {
            left = offset.left;
            right = offset.right;
            top = offset.top;
            bottom = offset.bottom;
        }

        public void CopyTo(RectOffset offset)
        {
            offset.left = left;
            offset.right = right;
            offset.top = top;
            offset.bottom = bottom;
        }

        public int horizontal
        {
            get { return left + right; }
        }

        public int vertical
        {
            get { return top + bottom; }
        }
    }
}

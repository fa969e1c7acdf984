namespace OvanaEngine
{
    // A scroll view's state between calls: its rectangles, and a scroll
    // position from the wheel or a scroll-to request waiting for the next begin.
    internal class ScrollViewState
    {
        public Rect position;
        public Rect visibleRect;
        public Rect viewRect;
        public Vector2 scrollPosition;
        public bool apply;
        public bool hasScrollTo;
        public Rect scrollTo;

        // Scrolls by just enough to show the rectangle, given in absolute coordinates.
        public void ScrollTo(Rect r)
        {
            hasScrollTo = true;
            scrollTo = r;
            Rect v = new Rect(visibleRect.x + scrollPosition.x, visibleRect.y + scrollPosition.y, visibleRect.width,
                              visibleRect.height);
            if (r.xMax > v.xMax)
                scrollPosition.x += r.xMax - v.xMax;
            if (r.xMin < v.xMin)
                scrollPosition.x -= v.xMin - r.xMin;
            if (r.yMax > v.yMax)
                scrollPosition.y += r.yMax - v.yMax;
            if (r.yMin < v.yMin)
                scrollPosition.y -= v.yMin - r.yMin;
            apply = true;
            hasScrollTo = false;
        }
    }
}

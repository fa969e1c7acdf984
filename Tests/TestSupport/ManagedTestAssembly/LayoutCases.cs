using OvanaEngine;

// Script-side callers of the automatic layout's tree and bookkeeping: each
// returns the numbers a layout gives.
namespace OvanaTests
{
    public static class LayoutCases
    {
        static GUIStyle WithMargins(int m)
        {
            GUIStyle style = new GUIStyle();
            style.margin.left = style.margin.right = style.margin.top = style.margin.bottom = m;
            return style;
        }

        static string Describe(Rect r)
        {
            return "(" + r.x + ", " + r.y + ", " + r.width + ", " + r.height + ")";
        }

        public static string VerticalUnstyledGroup()
        {
            GUIStyle style = WithMargins(4);
            GUILayoutGroup group = new GUILayoutGroup();
            group.entries.Add(new GUILayoutEntry(50f, 100f, 10f, 10f, style));
            group.entries.Add(new GUILayoutEntry(80f, 80f, 10f, 10f, style));
            group.CalcWidth();
            return group.childMinWidth + "," + group.childMaxWidth + "," + group.margin.left + "," + group.margin.right +
                   "," + group.minWidth + "," + group.maxWidth;
        }

        // A caller holds the group's margin and changes its top before the
        // widths are measured: the measure writes the sides into that record
        // and leaves the top as the caller set it.
        public static string HeldMarginAcrossAMeasure()
        {
            GUIStyle style = WithMargins(4);
            GUILayoutGroup group = new GUILayoutGroup();
            group.entries.Add(new GUILayoutEntry(50f, 100f, 10f, 10f, style));
            RectOffset held = group.margin;
            held.top = 7;
            group.CalcWidth();
            return held.left + "," + held.right + "," + held.top + "," + held.bottom + "," +
                   (group.margin == held);
        }

        public static string HorizontalGroupWithSpacing()
        {
            GUILayoutGroup group = new GUILayoutGroup();
            group.isVertical = false;
            group.spacing = 2f;
            GUILayoutEntry first = new GUILayoutEntry(10f, 10f, 5f, 5f, GUIStyle.none);
            GUILayoutEntry second = new GUILayoutEntry(10f, 10f, 5f, 5f, GUIStyle.none);
            first.stretchWidth = 1;
            second.stretchWidth = 0;
            group.entries.Add(first);
            group.entries.Add(second);
            group.CalcWidth();
            string measured = group.childMinWidth + "," + group.childMaxWidth;
            group.SetHorizontal(0f, 30f);
            return measured + "|" + first.rect.x + "," + first.rect.width + "|" + second.rect.x + "," + second.rect.width;
        }

        // Between minimum and maximum in proportion: 30 of 20..40 gives each half its range.
        public static string ProportionalDistribution()
        {
            GUILayoutGroup group = new GUILayoutGroup();
            group.isVertical = false;
            GUILayoutEntry a = new GUILayoutEntry(10f, 20f, 0f, 0f, GUIStyle.none);
            GUILayoutEntry b = new GUILayoutEntry(10f, 20f, 0f, 0f, GUIStyle.none);
            a.stretchWidth = b.stretchWidth = 0;
            group.entries.Add(a);
            group.entries.Add(b);
            group.CalcWidth();
            group.SetHorizontal(0f, 30f);
            return a.rect.width + "," + b.rect.x + "," + b.rect.width;
        }

        public static string AcrossClampsOnlyWhatDoesNotStretch()
        {
            GUILayoutGroup group = new GUILayoutGroup();
            GUILayoutEntry fixedLeaf = new GUILayoutEntry(10f, 20f, 0f, 0f, GUIStyle.none);
            GUILayoutEntry stretching = new GUILayoutEntry(10f, 20f, 0f, 0f, GUIStyle.none);
            fixedLeaf.stretchWidth = 0;
            group.entries.Add(fixedLeaf);
            group.entries.Add(stretching);
            group.CalcWidth();
            group.SetHorizontal(0f, 100f);
            return fixedLeaf.rect.width + "," + stretching.rect.width;
        }

        public static string Options()
        {
            GUILayoutEntry entry = new GUILayoutEntry(20f, 40f, 20f, 40f, GUIStyle.none);
            entry.ApplyOptions(new GUILayoutOption[] {
                new GUILayoutOption(GUILayoutOption.Type.maxWidth, 10f),
                new GUILayoutOption(GUILayoutOption.Type.minHeight, 50f) });
            GUILayoutEntry sized = new GUILayoutEntry(0f, 0f, 0f, 0f, GUIStyle.none);
            sized.ApplyOptions(new GUILayoutOption[] { GUILayout.Width(33f), GUILayout.Height(44f) });
            GUILayoutGroup group = new GUILayoutGroup();
            group.ApplyOptions(new GUILayoutOption[] { GUILayout.Width(5f), new GUILayoutOption(GUILayoutOption.Type.spacing, 3) });
            return entry.minWidth + "," + entry.maxWidth + "," + entry.stretchWidth + "," + entry.minHeight + "," +
                   entry.maxHeight + "|" + sized.minWidth + "," + sized.maxWidth + "," + sized.minHeight + "," +
                   sized.maxHeight + "," + sized.stretchWidth + "|" + group.widthOptionFlag + "," +
                   group.heightOptionFlag + "," + group.spacing;
        }

        // The first event an owner sees, when it is no layout event, finds an empty tree.
        public static string FirstEventSeesAnEmptyTree(int owner)
        {
            GUILayoutUtility.Begin(owner);
            GUILayoutGroup root = GUILayoutUtility.current.topLevel;
            return (root != null) + "," + root.entries.Count + "," + GUILayoutUtility.current.layoutGroups.Count;
        }

        // Two owners and a window of one number keep separate caches.
        public static string SeparateCaches()
        {
            object a = GUILayoutUtility.SelectIDList(900, false);
            object b = GUILayoutUtility.SelectIDList(901, false);
            object w = GUILayoutUtility.SelectIDList(900, true);
            return (a != b) + "," + (a != w) + "," + (GUILayoutUtility.SelectIDList(900, false) == a);
        }

        // An empty root with the empty style is 0 by 0 at (0, 0).
        public static string EmptyRootLayout(int owner)
        {
            GUILayoutUtility.Begin(owner);
            GUILayoutUtility.Layout();
            return Describe(GUILayoutUtility.current.topLevel.rect);
        }

        // A tree made anew for each of `passes` layout passes, as the layout
        // makes its groups each GUI pass: an unstyled vertical group inside a
        // horizontal one, the inner group's margins (3, from its children)
        // moved out to it and read by the outer group. The last pass's
        // numbers.
        public static string RepeatedNestedLayout(int passes)
        {
            GUIStyle style = WithMargins(3);
            string placed = "";
            for (int pass = 0; pass < passes; pass++)
            {
                GUILayoutGroup outer = new GUILayoutGroup();
                outer.isVertical = false;
                GUILayoutGroup inner = new GUILayoutGroup();
                inner.entries.Add(new GUILayoutEntry(20f, 20f, 10f, 10f, style));
                inner.entries.Add(new GUILayoutEntry(30f, 30f, 10f, 10f, style));
                outer.entries.Add(new GUILayoutEntry(10f, 10f, 10f, 10f, GUIStyle.none));
                outer.entries.Add(inner);
                outer.CalcWidth();
                outer.SetHorizontal(0f, 100f);
                outer.CalcHeight();
                outer.SetVertical(0f, 100f);
                placed = outer.minWidth + "," + Describe(inner.rect);
            }
            return placed;
        }
    }
}

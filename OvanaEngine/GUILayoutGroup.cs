using System.Collections.Generic;

namespace OvanaEngine
{
    // An inner node of the automatic layout: entries stacked vertically or
    // horizontally. Widths are measured bottom-up (CalcWidth) and handed out
    // top-down (SetHorizontal), then the same for heights.
    //
    // Sections: fields; options and style; widths; heights; placing across; placing along.
    internal class GUILayoutGroup : GUILayoutEntry
    {
        // ---- Fields --------------------------------------------------------------------------
        public List<GUILayoutEntry> entries = new List<GUILayoutEntry>();
        // The group's own margin, answered instead of the style's: in plain
        // numbers until a caller asks for it as a RectOffset, which is then
        // made once and holds it from then on (see GUILayoutMargin).
        GUILayoutMargin m_OwnMargin;
        RectOffset m_MarginRecord;
        public bool isVertical = true;
        public float spacing;
        public bool isWindow;
        public int windowID = -1;
        internal int stretchableCountX = 100;
        internal int stretchableCountY = 100;
        internal bool widthOptionFlag;
        internal bool heightOptionFlag;
        internal float childMinWidth = 100f, childMaxWidth = 100f, childMinHeight = 100f, childMaxHeight = 100f;
        int m_Cursor;

        public GUILayoutGroup() : base(0f, 0f, 0f, 0f, GUIStyle.none)
        {
        }

        public override RectOffset margin
        {
            get
            {
                if (m_MarginRecord == null)
                {
                    m_MarginRecord = new RectOffset();
                    m_OwnMargin.CopyTo(m_MarginRecord);
                }
                return m_MarginRecord;
            }
        }

        internal override GUILayoutMargin layoutMargin
        {
            get { return m_MarginRecord != null ? new GUILayoutMargin(m_MarginRecord) : m_OwnMargin; }
        }

        // Once made, the record is the margin (a caller may have changed it):
        // a set keeps its other two sides.
        void SetOwnMargin(GUILayoutMargin margin)
        {
            m_OwnMargin = margin;
            if (m_MarginRecord != null)
                margin.CopyTo(m_MarginRecord);
        }

        void SetOwnMarginAcross(int left, int right)
        {
            GUILayoutMargin margin = layoutMargin;
            margin.left = left;
            margin.right = right;
            SetOwnMargin(margin);
        }

        void SetOwnMarginAlong(int top, int bottom)
        {
            GUILayoutMargin margin = layoutMargin;
            margin.top = top;
            margin.bottom = bottom;
            SetOwnMargin(margin);
        }

        public void ResetCursor()
        {
            m_Cursor = 0;
        }

        // A space: its size counts, its margins and the spacing do not.
        static bool IsSpace(GUILayoutEntry e)
        {
            return e.style == GUILayoutUtility.spaceStyle;
        }

        bool Styled
        {
            get { return style != GUIStyle.none; }
        }

        // ---- Options and style ---------------------------------------------------------------
        public override void ApplyOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            base.ApplyOptions(options);
            foreach (GUILayoutOption option in options)
            {
                switch (option.type)
                {
                    case GUILayoutOption.Type.fixedWidth:
                    case GUILayoutOption.Type.minWidth:
                    case GUILayoutOption.Type.maxWidth:
                        widthOptionFlag = true;
                        break;
                    case GUILayoutOption.Type.fixedHeight:
                    case GUILayoutOption.Type.minHeight:
                    case GUILayoutOption.Type.maxHeight:
                        heightOptionFlag = true;
                        break;
                    case GUILayoutOption.Type.spacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        protected override void ApplyStyleSettings(GUIStyle style)
        {
            base.ApplyStyleSettings(style);
            SetOwnMargin(new GUILayoutMargin(style.margin));
        }

        // ---- Widths ----------------------------------------------------------------------------
        public override void CalcWidth()
        {
            if (entries.Count == 0)
            {
                maxWidth = minWidth = style.padding.horizontal;
                return;
            }
            childMinWidth = 0f;
            childMaxWidth = 0f;
            stretchableCountX = 0;
            int leftMargin = 0, rightMargin = 0;
            bool first = true;
            if (isVertical)
            {
                foreach (GUILayoutEntry e in entries)
                {
                    e.CalcWidth();
                    GUILayoutMargin m = e.layoutMargin;
                    if (!IsSpace(e))
                    {
                        if (first)
                        {
                            leftMargin = m.left;
                            rightMargin = m.right;
                            first = false;
                        }
                        else
                        {
                            leftMargin = Mathf.Min(m.left, leftMargin);
                            rightMargin = Mathf.Min(m.right, rightMargin);
                        }
                        childMinWidth = Mathf.Max(e.minWidth + m.horizontal, childMinWidth);
                        childMaxWidth = Mathf.Max(e.maxWidth + m.horizontal, childMaxWidth);
                    }
                    stretchableCountX += e.stretchWidth;
                }
                childMinWidth -= leftMargin + rightMargin;
                childMaxWidth -= leftMargin + rightMargin;
            }
            else
            {
                int lastMargin = 0;
                foreach (GUILayoutEntry e in entries)
                {
                    e.CalcWidth();
                    GUILayoutMargin m = e.layoutMargin;
                    if (!IsSpace(e))
                    {
                        int gap = first ? 0 : Mathf.Max(lastMargin, m.left);
                        first = false;
                        childMinWidth += e.minWidth + spacing + gap;
                        childMaxWidth += e.maxWidth + spacing + gap;
                        lastMargin = m.right;
                    }
                    else
                    {
                        childMinWidth += e.minWidth;
                        childMaxWidth += e.maxWidth;
                    }
                    stretchableCountX += e.stretchWidth;
                }
                childMinWidth -= spacing;
                childMaxWidth -= spacing;
                leftMargin = entries[0].layoutMargin.left;
                rightMargin = lastMargin;
            }
            float leftPadding, rightPadding;
            if (Styled || heightOptionFlag)
            {
                leftPadding = Mathf.Max(style.padding.left, leftMargin);
                rightPadding = Mathf.Max(style.padding.right, rightMargin);
            }
            else
            {
                SetOwnMarginAcross(leftMargin, rightMargin);
                leftPadding = rightPadding = 0f;
            }
            minWidth = Mathf.Max(minWidth, childMinWidth + leftPadding + rightPadding);
            if (maxWidth == 0f)
            {
                stretchWidth += stretchableCountX + (style.stretchWidth ? 1 : 0);
                maxWidth = childMaxWidth + leftPadding + rightPadding;
            }
            else
            {
                stretchWidth = 0;
            }
            maxWidth = Mathf.Max(maxWidth, minWidth);
            if (style.fixedWidth != 0f)
            {
                maxWidth = minWidth = style.fixedWidth;
                stretchWidth = 0;
            }
        }

        // ---- Heights ---------------------------------------------------------------------------
        public override void CalcHeight()
        {
            if (entries.Count == 0)
            {
                maxHeight = minHeight = style.padding.vertical;
                return;
            }
            childMinHeight = 0f;
            childMaxHeight = 0f;
            stretchableCountY = 0;
            int topMargin = 0, bottomMargin = 0;
            bool first = true;
            if (isVertical)
            {
                int lastMargin = 0;
                foreach (GUILayoutEntry e in entries)
                {
                    e.CalcHeight();
                    GUILayoutMargin m = e.layoutMargin;
                    if (!IsSpace(e))
                    {
                        int gap = first ? 0 : Mathf.Max(lastMargin, m.top);
                        first = false;
                        childMinHeight += e.minHeight + spacing + gap;
                        childMaxHeight += e.maxHeight + spacing + gap;
                        lastMargin = m.bottom;
                    }
                    else
                    {
                        childMinHeight += e.minHeight;
                        childMaxHeight += e.maxHeight;
                    }
                    stretchableCountY += e.stretchHeight;
                }
                childMinHeight -= spacing;
                childMaxHeight -= spacing;
                topMargin = entries[0].layoutMargin.top;
                bottomMargin = lastMargin;
            }
            else
            {
                // Across, the children's margins do not count (unlike the widths).
                foreach (GUILayoutEntry e in entries)
                {
                    e.CalcHeight();
                    GUILayoutMargin m = e.layoutMargin;
                    if (!IsSpace(e))
                    {
                        if (first)
                        {
                            topMargin = m.top;
                            bottomMargin = m.bottom;
                            first = false;
                        }
                        else
                        {
                            topMargin = Mathf.Min(m.top, topMargin);
                            bottomMargin = Mathf.Min(m.bottom, bottomMargin);
                        }
                        childMinHeight = Mathf.Max(e.minHeight, childMinHeight);
                        childMaxHeight = Mathf.Max(e.maxHeight, childMaxHeight);
                    }
                    stretchableCountY += e.stretchHeight;
                }
            }
            float topPadding, bottomPadding;
            if (Styled || widthOptionFlag)
            {
                topPadding = Mathf.Max(style.padding.top, topMargin);
                bottomPadding = Mathf.Max(style.padding.bottom, bottomMargin);
            }
            else
            {
                SetOwnMarginAlong(topMargin, bottomMargin);
                topPadding = bottomPadding = 0f;
            }
            minHeight = Mathf.Max(minHeight, childMinHeight + topPadding + bottomPadding);
            if (maxHeight == 0f)
            {
                stretchHeight += stretchableCountY + (style.stretchHeight ? 1 : 0);
                maxHeight = childMaxHeight + topPadding + bottomPadding;
            }
            else
            {
                stretchHeight = 0;
            }
            maxHeight = Mathf.Max(maxHeight, minHeight);
            if (style.fixedHeight != 0f)
            {
                maxHeight = minHeight = style.fixedHeight;
                stretchHeight = 0;
            }
        }

        // ---- Placing -----------------------------------------------------------------------------
        public override void SetHorizontal(float x, float width)
        {
            base.SetHorizontal(x, width);
            RectOffset padding = style.padding;
            if (isVertical)
            {
                if (Styled)
                {
                    foreach (GUILayoutEntry e in entries)
                    {
                        float leftGap = Mathf.Max(e.layoutMargin.left, padding.left);
                        float thisX = x + leftGap;
                        float thisWidth = width - Mathf.Max(e.layoutMargin.right, padding.right) - leftGap;
                        PlaceAcross(e, true, thisX, thisWidth);
                    }
                }
                else
                {
                    float baseX = x - layoutMargin.left;
                    float baseWidth = width + layoutMargin.horizontal;
                    foreach (GUILayoutEntry e in entries)
                        PlaceAcross(e, true, baseX + e.layoutMargin.left, baseWidth - e.layoutMargin.horizontal);
                }
                return;
            }
            if (Styled)
            {
                float leftGap = padding.left, rightGap = padding.right;
                if (entries.Count != 0)
                {
                    leftGap = Mathf.Max(leftGap, entries[0].layoutMargin.left);
                    rightGap = Mathf.Max(rightGap, entries[entries.Count - 1].layoutMargin.right);
                }
                x += leftGap;
                width -= leftGap + rightGap;
            }
            PlaceAlong(true, x, width, childMinWidth, childMaxWidth, stretchableCountX);
        }

        public override void SetVertical(float y, float height)
        {
            base.SetVertical(y, height);
            if (entries.Count == 0)
                return;
            RectOffset padding = style.padding;
            if (!isVertical)
            {
                if (Styled)
                {
                    foreach (GUILayoutEntry e in entries)
                    {
                        float topGap = Mathf.Max(e.layoutMargin.top, padding.top);
                        float thisY = y + topGap;
                        float thisHeight = height - Mathf.Max(e.layoutMargin.bottom, padding.bottom) - topGap;
                        PlaceAcross(e, false, thisY, thisHeight);
                    }
                }
                else
                {
                    float baseY = y - layoutMargin.top;
                    float baseHeight = height + layoutMargin.vertical;
                    foreach (GUILayoutEntry e in entries)
                        PlaceAcross(e, false, baseY + e.layoutMargin.top, baseHeight - e.layoutMargin.vertical);
                }
                return;
            }
            if (Styled)
            {
                float topGap = padding.top, bottomGap = padding.bottom;
                topGap = Mathf.Max(topGap, entries[0].layoutMargin.top);
                bottomGap = Mathf.Max(bottomGap, entries[entries.Count - 1].layoutMargin.bottom);
                y += topGap;
                height -= topGap + bottomGap;
            }
            PlaceAlong(false, y, height, childMinHeight, childMaxHeight, stretchableCountY);
        }

        // A child across the stacking axis: clamped to its limits unless it stretches.
        static void PlaceAcross(GUILayoutEntry e, bool horizontal, float position, float size)
        {
            if (horizontal)
            {
                if (e.stretchWidth == 0)
                    size = Mathf.Clamp(size, e.minWidth, e.maxWidth);
                e.SetHorizontal(position, size);
            }
            else
            {
                if (e.stretchHeight == 0)
                    size = Mathf.Clamp(size, e.minHeight, e.maxHeight);
                e.SetVertical(position, size);
            }
        }

        // The children along the stacking axis: each between its limits in
        // proportion, plus its share of what is left by stretch weight.
        void PlaceAlong(bool horizontal, float position, float size, float childMin, float childMax, int stretchable)
        {
            float toDistribute = size - spacing * (entries.Count - 1);
            float scale = 0f;
            if (childMin != childMax)
                scale = Mathf.Clamp((toDistribute - childMin) / (childMax - childMin), 0f, 1f);
            float perStretch = 0f;
            if (toDistribute > childMax && stretchable > 0)
                perStretch = (toDistribute - childMax) / stretchable;
            int lastMargin = 0;
            bool first = true;
            foreach (GUILayoutEntry e in entries)
            {
                float min = horizontal ? e.minWidth : e.minHeight;
                float max = horizontal ? e.maxWidth : e.maxHeight;
                int stretch = horizontal ? e.stretchWidth : e.stretchHeight;
                float thisSize = min + (max - min) * scale + perStretch * stretch;
                if (!IsSpace(e))
                {
                    GUILayoutMargin m = e.layoutMargin;
                    int before = horizontal ? m.left : m.top;
                    position += Mathf.Max(lastMargin, first ? 0 : before);
                    first = false;
                    lastMargin = horizontal ? m.right : m.bottom;
                }
                if (horizontal)
                    e.SetHorizontal(Mathf.Round(position), Mathf.Round(thisSize));
                else
                    e.SetVertical(Mathf.Round(position), Mathf.Round(thisSize));
                position += thisSize + spacing;
            }
        }
    }
}

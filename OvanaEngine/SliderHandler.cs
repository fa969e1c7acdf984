using System;

namespace OvanaEngine
{
    // A slider's per-control state: where a thumb drag began.
    internal class SliderState
    {
        public float dragStartPos;
        public float dragStartValue;
        public bool isDragging;
    }

    // The mouse logic of one slider or scrollbar call, made afresh for each:
    // drags the thumb, jumps to a pressed trough position, or pages towards a
    // held trough press with timed repeat.
    //
    // Sections: quantities; events.
    internal struct SliderHandler
    {
        // The thumb takes presses in at least this many pixels each way.
        const float kMinThumbHit = 12f;
        const float kPageFraction = 0.9f;

        readonly Rect position;
        readonly float currentValue;
        readonly float size;
        readonly float start;
        readonly float end;
        readonly GUIStyle slider;
        readonly GUIStyle thumb;
        readonly bool horizontal;
        readonly int id;

        public SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle slider,
                             GUIStyle thumb, bool horizontal, int id)
        {
            this.position = position;
            this.currentValue = currentValue;
            this.size = size;
            this.start = start;
            this.end = end;
            this.slider = slider;
            this.thumb = thumb;
            this.horizontal = horizontal;
            this.id = id;
        }

        // ---- Quantities -------------------------------------------------------------------------
        float MinValue() { return Math.Min(start, end); }
        float MaxValue() { return Math.Max(start, end) - size; }
        float Clamp(float value) { return Mathf.Clamp(value, MinValue(), MaxValue()); }
        float ClampedValue() { return Clamp(currentValue); }
        bool IsEmptyRange() { return start == end; }
        bool PagesOnTroughPress() { return size != 0f && GUI.usePageScrollbars; }

        float ThumbSize()
        {
            if (horizontal)
                return thumb.fixedWidth != 0f ? thumb.fixedWidth : thumb.padding.horizontal;
            return thumb.fixedHeight != 0f ? thumb.fixedHeight : thumb.padding.vertical;
        }

        float PixelsPerValue()
        {
            RectOffset pad = slider.padding;
            if (horizontal)
                return (position.width - pad.horizontal - ThumbSize()) / (end - start);
            return (position.height - pad.vertical - ThumbSize()) / (end - start);
        }

        float MouseOffset()
        {
            Vector2 mouse = Event.current.mousePosition;
            return horizontal ? mouse.x - position.x : mouse.y - position.y;
        }

        internal Rect ThumbRect()
        {
            RectOffset pad = slider.padding;
            float p = PixelsPerValue();
            float along = start < end ? (ClampedValue() - start) * p : (ClampedValue() + size - start) * p;
            float length = start < end ? size * p + ThumbSize() : size * -p + ThumbSize();
            if (horizontal)
                return new Rect(position.x + pad.left + along, position.y + pad.top, length,
                                position.height - pad.vertical);
            return new Rect(position.x + pad.left, position.y + pad.top + along, position.width - pad.horizontal,
                            length);
        }

        internal Rect ThumbHitRect()
        {
            Rect r = ThumbRect();
            if (r.width < kMinThumbHit)
            {
                r.x -= (kMinThumbHit - r.width) / 2f;
                r.width = kMinThumbHit;
            }
            if (r.height < kMinThumbHit)
            {
                r.y -= (kMinThumbHit - r.height) / 2f;
                r.height = kMinThumbHit;
            }
            return r;
        }

        float ThumbFarEdge()
        {
            return horizontal ? ThumbRect().xMax - position.x : ThumbRect().yMax - position.y;
        }

        int TroughSideOfMouse()
        {
            Vector2 mouse = Event.current.mousePosition;
            Rect r = ThumbRect();
            return (horizontal ? mouse.x < r.x : mouse.y < r.y) ? 1 : -1;
        }

        float PageStepValue()
        {
            float sign = start > end ? -1f : 1f;
            float step = sign * size * kPageFraction;
            return Clamp(MouseOffset() > ThumbFarEdge() ? currentValue + step : currentValue - step);
        }

        float ValueAtMouse()
        {
            Rect r = ThumbRect();
            float half = (horizontal ? r.width : r.height) * 0.5f;
            return (MouseOffset() - half) / PixelsPerValue() + start - size * 0.5f;
        }

        // Another control's object of another type under the ID is replaced.
        SliderState State()
        {
            return (SliderState)GUIUtility.GetStateObject(typeof(SliderState), id);
        }

        void StartDrag(float value)
        {
            SliderState state = State();
            state.dragStartPos = MouseOffset();
            state.dragStartValue = value;
            state.isDragging = true;
        }

        // ---- Events -----------------------------------------------------------------------------
        public float Handle()
        {
            if (slider == null || thumb == null)
                return currentValue;
            switch (Event.current.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    return OnMouseDown();
                case EventType.MouseDrag:
                    return OnMouseDrag();
                case EventType.MouseUp:
                    return OnMouseUp();
                case EventType.Repaint:
                    return OnRepaint();
                default:
                    return currentValue;
            }
        }

        float OnMouseDown()
        {
            if (!position.Contains(Event.current.mousePosition) || IsEmptyRange())
                return currentValue;
            GUI.scrollTroughSide = 0;
            GUIUtility.hotControl = id;
            Event.current.Use();
            if (ThumbHitRect().Contains(Event.current.mousePosition))
            {
                StartDrag(ClampedValue());
                return currentValue;
            }
            GUI.changed = true;
            if (PagesOnTroughPress())
            {
                State().isDragging = false;
                GUI.nextScrollStepTime = DateTime.Now.AddMilliseconds(GUI.kFirstRepeatMilliseconds);
                GUI.scrollTroughSide = TroughSideOfMouse();
                return PageStepValue();
            }
            float value = ValueAtMouse();
            StartDrag(value);
            return Clamp(value);
        }

        float OnMouseDrag()
        {
            if (GUIUtility.hotControl != id)
                return currentValue;
            SliderState state = State();
            if (!state.isDragging)
                return currentValue;
            GUI.changed = true;
            Event.current.Use();
            return Clamp(state.dragStartValue + (MouseOffset() - state.dragStartPos) / PixelsPerValue());
        }

        float OnMouseUp()
        {
            if (GUIUtility.hotControl == id)
            {
                Event.current.Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        float OnRepaint()
        {
            slider.Draw(position, GUIContent.none, id);
            Rect thumbRect = ThumbRect();
            thumb.Draw(thumbRect, GUIContent.none, id);
            Vector2 mouse = Event.current.mousePosition;
            if (GUIUtility.hotControl != id || !position.Contains(mouse) || IsEmptyRange())
                return currentValue;
            if (thumbRect.Contains(mouse))
            {
                // Paging stops once the thumb reaches the pointer.
                if (GUI.scrollTroughSide != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            DateTime now = DateTime.Now;
            if (now < GUI.nextScrollStepTime || TroughSideOfMouse() != GUI.scrollTroughSide)
                return currentValue;
            GUI.nextScrollStepTime = now.AddMilliseconds(GUI.kRepeatMilliseconds);
            if (PagesOnTroughPress())
            {
                State().isDragging = false;
                GUI.changed = true;
                return PageStepValue();
            }
            return ClampedValue();
        }
    }
}

using System;

namespace OvanaEngine
{
    // The editing state of one text control: the text, the cursor and the
    // selection's anchor (indices of UTF-16 units between characters), focus,
    // the scroll offset, and an alternate cursor where a dragged selection
    // would drop. This file holds the state, cursor moves and selection.
    //
    // Sections: state; focus; moves; selection; mouse; queries; drawing.
    public partial class TextEditor
    {
        // ---- State -------------------------------------------------------------------------
        public TouchScreenKeyboard onScreenKeyboard;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        string backupText;
        public int cursorIndex;
        public int anchorIndex;
        public int controlID;
        public Rect position;
        public bool multiline;
        public bool isPasswordField;
        internal bool hasFocus;
        public Vector2 scrollOffset = Vector2.zero;
        public Vector2 cursorPixelPos;
        public Vector2 anchorPixelPos;
        bool dragSelectsWholeWords;
        int dragOriginIndex;
        byte dragSnapMode;
        bool justSelectedWord;
        public int altCursorIndex = -1;
        int backupCursorIndex;
        int backupAnchorIndex;

        enum CharacterClass
        {
            LetterLike,
            WhiteSpace,
            Other,
        }

        int Length { get { return content.text.Length; } }
        string Text { get { return content.text; } set { content.text = value; } }
        int EarlierEnd { get { return Math.Min(cursorIndex, anchorIndex); } }
        int LaterEnd { get { return Math.Max(cursorIndex, anchorIndex); } }

        // ---- Focus -------------------------------------------------------------------------
        public void ClampPos()
        {
            if (hasFocus && controlID != GUIUtility.keyboardControl)
                OnLostFocus();
            if (!hasFocus && controlID == GUIUtility.keyboardControl)
                OnFocus();
            cursorIndex = Mathf.Clamp(cursorIndex, 0, Length);
            anchorIndex = Mathf.Clamp(anchorIndex, 0, Length);
            if (altCursorIndex > Length)
                altCursorIndex = Length;
        }

        public void OnFocus()
        {
            if (multiline)
                cursorIndex = anchorIndex = 0;
            else
                SelectAll();
            hasFocus = true;
        }

        public void OnLostFocus()
        {
            hasFocus = false;
            scrollOffset = Vector2.zero;
        }

        public void ClearAltCursor()
        {
            altCursorIndex = -1;
        }

        public bool hasSelection { get { return cursorIndex != anchorIndex; } }

        public void SelectNone()
        {
            anchorIndex = cursorIndex;
            ClearAltCursor();
        }

        // ---- Moves -------------------------------------------------------------------------
        void Collapse(int index)
        {
            cursorIndex = anchorIndex = index;
        }

        public void MoveLeft()
        {
            if (hasSelection)
                Collapse(EarlierEnd);
            else
                Collapse(Math.Max(cursorIndex - 1, 0));
            ClearAltCursor();
        }

        public void MoveRight()
        {
            if (hasSelection)
            {
                Collapse(LaterEnd);
            }
            else
            {
                cursorIndex++;
                ClampPos();
                anchorIndex = cursorIndex;
            }
            ClearAltCursor();
        }

        public void MoveUp()
        {
            Collapse(LaterEnd);
            GrabCursorPixelPositions();
            cursorPixelPos.y -= 1f;
            Collapse(IndexAt(cursorPixelPos));
            if (cursorIndex <= 0)
                ClearAltCursor();
        }

        public void MoveDown()
        {
            Collapse(EarlierEnd);
            GrabCursorPixelPositions();
            cursorPixelPos.y += style.lineHeight + 5f;
            Collapse(IndexAt(cursorPixelPos));
            if (cursorIndex == Length)
                ClearAltCursor();
        }

        public void MoveLineStart()
        {
            int p = EarlierEnd;
            int lineFeed = p > 0 ? Text.LastIndexOf('\n', p - 1) : -1;
            Collapse(lineFeed + 1);
        }

        public void MoveLineEnd()
        {
            int lineFeed = Text.IndexOf('\n', LaterEnd);
            Collapse(lineFeed >= 0 ? lineFeed : Length);
        }

        public void MoveGraphicalLineStart()
        {
            Collapse(GetGraphicalLineStart(EarlierEnd));
        }

        public void MoveGraphicalLineEnd()
        {
            Collapse(GetGraphicalLineEnd(LaterEnd));
        }

        public void MoveTextStart()
        {
            Collapse(0);
        }

        public void MoveTextEnd()
        {
            Collapse(Length);
        }

        int NextParagraphEnd(int from)
        {
            int lineFeed = from <= Length ? Text.IndexOf('\n', Math.Min(from, Length)) : -1;
            return lineFeed >= 0 ? lineFeed : Length;
        }

        // The start of the paragraph before the cursor at p: 0 when p is 1 or less.
        int PreviousParagraphStart(int p)
        {
            if (p <= 1)
                return 0;
            return Text.LastIndexOf('\n', p - 2) + 1;
        }

        public void MoveParagraphForward()
        {
            cursorIndex = LaterEnd;
            if (cursorIndex < Length)
                Collapse(NextParagraphEnd(cursorIndex + 1));
        }

        public void MoveParagraphBackward()
        {
            cursorIndex = EarlierEnd;
            Collapse(PreviousParagraphStart(cursorIndex));
        }

        public void MoveWordRight()
        {
            Collapse(FindNextSeparator(LaterEnd));
            ClearAltCursor();
        }

        public void MoveWordLeft()
        {
            Collapse(FindPrevSeparator(EarlierEnd));
        }

        public void MoveToStartOfNextWord()
        {
            ClearAltCursor();
            if (hasSelection)
                MoveRight();
            else
                Collapse(FindStartOfNextWord(cursorIndex));
        }

        public void MoveToEndOfPreviousWord()
        {
            ClearAltCursor();
            if (hasSelection)
                MoveLeft();
            else
                Collapse(FindEndOfPreviousWord(cursorIndex));
        }

        // ---- Selection ---------------------------------------------------------------------
        public void SelectAll()
        {
            cursorIndex = 0;
            anchorIndex = Length;
            ClearAltCursor();
        }

        public void SelectLeft()
        {
            if (justSelectedWord && cursorIndex > anchorIndex)
                Swap();
            justSelectedWord = false;
            cursorIndex = Math.Max(cursorIndex - 1, 0);
        }

        public void SelectRight()
        {
            if (justSelectedWord && cursorIndex < anchorIndex)
                Swap();
            justSelectedWord = false;
            cursorIndex = Math.Min(cursorIndex + 1, Length);
        }

        void Swap()
        {
            int t = cursorIndex;
            cursorIndex = anchorIndex;
            anchorIndex = t;
        }

        public void SelectUp()
        {
            GrabCursorPixelPositions();
            cursorPixelPos.y -= 1f;
            cursorIndex = IndexAt(cursorPixelPos);
        }

        public void SelectDown()
        {
            GrabCursorPixelPositions();
            cursorPixelPos.y += style.lineHeight + 5f;
            cursorIndex = IndexAt(cursorPixelPos);
        }

        public void SelectTextStart()
        {
            cursorIndex = 0;
        }

        public void SelectTextEnd()
        {
            cursorIndex = Length;
        }

        public void SelectToStartOfNextWord()
        {
            ClearAltCursor();
            cursorIndex = FindStartOfNextWord(cursorIndex);
        }

        public void SelectToEndOfPreviousWord()
        {
            ClearAltCursor();
            cursorIndex = FindEndOfPreviousWord(cursorIndex);
        }

        public void SelectWordRight()
        {
            ClearAltCursor();
            int anchor = anchorIndex;
            bool before = cursorIndex < anchorIndex;
            anchorIndex = cursorIndex;
            MoveWordRight();
            anchorIndex = anchor;
            if (before && cursorIndex > anchorIndex)
                cursorIndex = anchorIndex;
        }

        public void SelectWordLeft()
        {
            ClearAltCursor();
            int anchor = anchorIndex;
            bool after = cursorIndex > anchorIndex;
            anchorIndex = cursorIndex;
            MoveWordLeft();
            anchorIndex = anchor;
            if (after && cursorIndex < anchorIndex)
                cursorIndex = anchorIndex;
        }

        public void SelectGraphicalLineStart()
        {
            ClearAltCursor();
            cursorIndex = GetGraphicalLineStart(cursorIndex);
        }

        public void SelectGraphicalLineEnd()
        {
            ClearAltCursor();
            cursorIndex = GetGraphicalLineEnd(cursorIndex);
        }

        public void ExpandSelectGraphicalLineStart()
        {
            ClearAltCursor();
            if (cursorIndex < anchorIndex)
            {
                cursorIndex = GetGraphicalLineStart(cursorIndex);
            }
            else
            {
                int oldCursor = cursorIndex;
                cursorIndex = GetGraphicalLineStart(anchorIndex);
                anchorIndex = oldCursor;
            }
        }

        public void ExpandSelectGraphicalLineEnd()
        {
            ClearAltCursor();
            if (cursorIndex > anchorIndex)
            {
                cursorIndex = GetGraphicalLineEnd(cursorIndex);
            }
            else
            {
                int oldCursor = cursorIndex;
                cursorIndex = GetGraphicalLineEnd(anchorIndex);
                anchorIndex = oldCursor;
            }
        }

        public void SelectParagraphForward()
        {
            ClearAltCursor();
            bool before = cursorIndex < anchorIndex;
            if (cursorIndex < Length)
            {
                cursorIndex = NextParagraphEnd(cursorIndex + 1);
                if (before && cursorIndex > anchorIndex)
                    cursorIndex = anchorIndex;
            }
        }

        public void SelectParagraphBackward()
        {
            ClearAltCursor();
            bool after = cursorIndex > anchorIndex;
            if (cursorIndex > 1)
            {
                cursorIndex = PreviousParagraphStart(cursorIndex);
                if (after && cursorIndex < anchorIndex)
                    cursorIndex = anchorIndex;
            }
            else
            {
                Collapse(0);
            }
        }

        public void SelectCurrentWord()
        {
            ClearAltCursor();
            anchorIndex = cursorIndex;
            if (Length == 0)
                return;
            if (cursorIndex >= Length)
                cursorIndex = Length - 1;
            if (anchorIndex >= Length)
                anchorIndex--;
            if (cursorIndex < anchorIndex)
            {
                cursorIndex = FindEndOfClassification(cursorIndex, -1);
                anchorIndex = FindEndOfClassification(anchorIndex, 1);
            }
            else
            {
                cursorIndex = FindEndOfClassification(cursorIndex, 1);
                anchorIndex = FindEndOfClassification(anchorIndex, -1);
            }
            justSelectedWord = true;
        }

        public void SelectCurrentParagraph()
        {
            ClearAltCursor();
            if (cursorIndex < Length)
            {
                int lineFeed = Text.IndexOf('\n', cursorIndex);
                cursorIndex = lineFeed >= 0 ? lineFeed + 1 : Length;
            }
            if (anchorIndex != 0)
                anchorIndex = Text.LastIndexOf('\n', anchorIndex - 1) + 1;
        }

        // ---- Mouse -------------------------------------------------------------------------
        public void MoveCursorToPosition(Vector2 cursorPosition)
        {
            anchorIndex = IndexAt(cursorPosition + scrollOffset);
            if (!Event.current.shift)
                cursorIndex = anchorIndex;
            ClampPos();
        }

        public void MoveAltCursorToPosition(Vector2 cursorPosition)
        {
            altCursorIndex = IndexAt(cursorPosition + scrollOffset);
            ClampPos();
        }

        public bool IsOverSelection(Vector2 cursorPosition)
        {
            int p = IndexAt(cursorPosition + scrollOffset);
            return p < LaterEnd && p > EarlierEnd;
        }

        public void SelectToPosition(Vector2 cursorPosition)
        {
            int p = IndexAt(cursorPosition + scrollOffset);
            if (!dragSelectsWholeWords)
            {
                cursorIndex = p;
                return;
            }
            int origin = dragOriginIndex;
            if (dragSnapMode == 0)
            {
                if (p < origin)
                {
                    cursorIndex = FindEndOfClassification(p, -1);
                    anchorIndex = FindEndOfClassification(origin, 1);
                }
                else
                {
                    // On an empty text the last character's index is -1,
                    // which would become the cursor.
                    if (p >= Length)
                        p = Math.Max(Length - 1, 0);
                    cursorIndex = FindEndOfClassification(p, 1);
                    // From origin 0 the run before it would start at -1.
                    anchorIndex = Math.Max(FindEndOfClassification(origin - 1, -1), 0);
                }
                return;
            }
            if (p < origin)
            {
                cursorIndex = PreviousParagraphStart(p);
                // The far side of the origin's paragraph, as a downward drag
                // anchors at the origin's paragraph start.
                anchorIndex = NextParagraphEnd(origin);
            }
            else
            {
                if (p < Length)
                {
                    int lineFeed = Text.IndexOf('\n', Math.Min(p + 1, Length));
                    cursorIndex = lineFeed >= 0 ? lineFeed + 1 : Length;
                }
                else
                {
                    cursorIndex = Length;
                }
                anchorIndex = PreviousParagraphStart(origin);
            }
        }

        public void SetDragSelectsWholeWords(bool on)
        {
            dragSelectsWholeWords = on;
            dragOriginIndex = cursorIndex;
        }

        public void SetDragSnapMode(byte snapMode)
        {
            dragSnapMode = snapMode;
        }

        // ---- Queries -----------------------------------------------------------------------
        int IndexAt(Vector2 point)
        {
            return style.GetCursorStringIndex(position, content, point);
        }

        Vector2 PixelAt(int index)
        {
            return style.GetCursorPixelPosition(position, content, index);
        }

        public void GrabCursorPixelPositions()
        {
            cursorPixelPos = PixelAt(cursorIndex);
            anchorPixelPos = PixelAt(anchorIndex);
        }

        public int GetGraphicalLineStart(int p)
        {
            Vector2 point = PixelAt(p);
            point.x = 0f;
            return IndexAt(point);
        }

        public int GetGraphicalLineEnd(int p)
        {
            Vector2 point = PixelAt(p);
            point.x += 5000f;
            return IndexAt(point);
        }

        public int FindNextSeparator(int startPos)
        {
            int length = Length;
            while (startPos < length && !IsLetterLikeChar(Text[startPos]))
                startPos++;
            while (startPos < length && IsLetterLikeChar(Text[startPos]))
                startPos++;
            return startPos;
        }

        public int FindPrevSeparator(int startPos)
        {
            startPos--;
            while (startPos > 0 && !IsLetterLikeChar(Text[startPos]))
                startPos--;
            while (startPos >= 0 && IsLetterLikeChar(Text[startPos]))
                startPos--;
            return startPos + 1;
        }

        public int FindStartOfNextWord(int p)
        {
            int length = Length;
            if (p == length)
                return p;
            char c = Text[p];
            CharacterClass kind = Classify(c);
            if (kind != CharacterClass.WhiteSpace)
            {
                p++;
                while (p < length && Classify(Text[p]) == kind)
                    p++;
            }
            else if (c == '\t' || c == '\n')
            {
                return p + 1;
            }
            if (p == length)
                return p;
            if (Text[p] == ' ')
            {
                while (p < length && char.IsWhiteSpace(Text[p]))
                    p++;
            }
            return p;
        }

        public int FindEndOfPreviousWord(int p)
        {
            if (p == 0)
                return p;
            p--;
            while (p > 0 && Text[p] == ' ')
                p--;
            CharacterClass kind = Classify(Text[p]);
            if (kind != CharacterClass.WhiteSpace)
            {
                while (p > 0 && Classify(Text[p - 1]) == kind)
                    p--;
            }
            return p;
        }

        public int FindEndOfClassification(int p, int dir)
        {
            int length = Length;
            if (p < 0 || p >= length)
                return p;
            CharacterClass kind = Classify(Text[p]);
            while (true)
            {
                p += dir;
                if (p < 0)
                    return 0;
                if (p >= length)
                    return length;
                if (Classify(Text[p]) != kind)
                    return dir == 1 ? p : p + 1;
            }
        }

        public static bool IsLetterLikeChar(char c)
        {
            return char.IsLetterOrDigit(c) || c == '\'';
        }

        static CharacterClass Classify(char c)
        {
            if (IsLetterLikeChar(c))
                return CharacterClass.LetterLike;
            if (char.IsWhiteSpace(c))
                return CharacterClass.WhiteSpace;
            return CharacterClass.Other;
        }

        // 0 letter-like, 1 white space, 2 other.
        public int ClassifyChar(char c)
        {
            return (int)Classify(c);
        }

        // ---- Drawing -----------------------------------------------------------------------
        // The composed text replaces the selection: the text before its earlier
        // end, then after its later end, so no text shows twice whichever way
        // the selection runs.
        internal static string ComposedText(string text, int cursor, int anchor, string composition)
        {
            int first = Math.Min(Math.Min(cursor, anchor), text.Length);
            int last = Math.Min(Math.Max(cursor, anchor), text.Length);
            return text.Substring(0, first) + composition + text.Substring(last);
        }

        public void DrawCursor(string text)
        {
            string kept = Text;
            string composition = Input.compositionString;
            Text = composition.Length > 0 ? ComposedText(text, cursorIndex, anchorIndex, composition) : text;

            cursorPixelPos = style.GetCursorPixelPosition(new Rect(0f, 0f, position.width, position.height), content,
                                                             cursorIndex);
            float lineHeight = style.lineHeight;
            Input.compositionCursorPos = cursorPixelPos + new Vector2(position.x, position.y + lineHeight);

            RectOffset padding = style.padding;
            Rect r = padding.Remove(position);
            Vector2 size = new Vector2(style.CalcSize(content).x, style.CalcHeight(content, position.width));

            if (size.x < position.width)
            {
                scrollOffset.x = 0f;
            }
            else
            {
                if (cursorPixelPos.x + 1f > scrollOffset.x + r.width)
                    scrollOffset.x = cursorPixelPos.x - r.width;
                if (cursorPixelPos.x < scrollOffset.x + padding.left)
                    scrollOffset.x = cursorPixelPos.x - padding.left;
            }

            if (size.y < r.height)
            {
                scrollOffset.y = 0f;
            }
            else
            {
                if (cursorPixelPos.y + lineHeight > scrollOffset.y + r.height + padding.top)
                    scrollOffset.y = cursorPixelPos.y - r.height - padding.top + lineHeight;
                if (cursorPixelPos.y < scrollOffset.y + padding.top)
                    scrollOffset.y = cursorPixelPos.y - padding.top;
            }
            if (scrollOffset.y > 0f && size.y - scrollOffset.y < r.height)
                scrollOffset.y = size.y - r.height - padding.top - padding.bottom;
            if (scrollOffset.y < 0f)
                scrollOffset.y = 0f;

            Vector2 contentOffset = style.contentOffset;
            style.contentOffset = contentOffset - scrollOffset;
            style.Internal_clipOffset = scrollOffset;
            if (composition.Length > 0)
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, cursorIndex + composition.Length, true);
            else
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, anchorIndex);
            if (altCursorIndex != -1)
                style.DrawCursor(position, content, controlID, altCursorIndex);

            style.contentOffset = contentOffset;
            style.Internal_clipOffset = Vector2.zero;
            Text = kept;
        }
    }
}

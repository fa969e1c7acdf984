using System;
using System.Collections;

namespace OvanaEngine
{
    // The text editor's edits: deleting, inserting and replacing the
    // selection, dropping it at the alternate cursor, the copy buffer, a
    // one-step undo, and key presses through the key command table.
    //
    // Sections: selection edits; deleting; clipboard and undo; key commands;
    // the operation table.
    public partial class TextEditor
    {
        // ---- Selection edits ---------------------------------------------------------------
        void LimitToText()
        {
            int length = Length;
            if (cursorIndex > length)
                cursorIndex = length;
            if (anchorIndex > length)
                anchorIndex = length;
        }

        public bool DeleteSelection()
        {
            LimitToText();
            if (cursorIndex == anchorIndex)
                return false;
            int first = EarlierEnd;
            int last = LaterEnd;
            Text = Text.Substring(0, first) + Text.Substring(last);
            Collapse(first);
            ClearAltCursor();
            return true;
        }

        public void ReplaceSelection(string replace)
        {
            DeleteSelection();
            Text = Text.Insert(cursorIndex, replace);
            Collapse(cursorIndex + replace.Length);
            ClearAltCursor();
        }

        public void Insert(char c)
        {
            ReplaceSelection(c.ToString());
        }

        public string selectedText
        {
            get
            {
                LimitToText();
                if (cursorIndex == anchorIndex)
                    return "";
                return Text.Substring(EarlierEnd, LaterEnd - EarlierEnd);
            }
        }

        public void MoveSelectionToAltCursor()
        {
            if (altCursorIndex == -1)
                return;
            int a = altCursorIndex;
            string moved = selectedText;
            Text = Text.Insert(a, moved);
            if (a < cursorIndex)
            {
                cursorIndex += moved.Length;
                anchorIndex += moved.Length;
            }
            DeleteSelection();
            Collapse(a);
            ClearAltCursor();
        }

        // ---- Deleting ----------------------------------------------------------------------
        void RemoveBefore(int from)
        {
            Text = Text.Remove(from, cursorIndex - from);
            Collapse(from);
        }

        public bool Delete()
        {
            if (hasSelection)
                return DeleteSelection();
            if (cursorIndex >= Length)
                return false;
            Text = Text.Remove(cursorIndex, 1);
            return true;
        }

        public bool Backspace()
        {
            if (hasSelection)
                return DeleteSelection();
            if (cursorIndex <= 0)
                return false;
            RemoveBefore(cursorIndex - 1);
            ClearAltCursor();
            return true;
        }

        public bool DeleteWordBack()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = FindEndOfPreviousWord(cursorIndex);
            if (p == cursorIndex)
                return false;
            RemoveBefore(p);
            return true;
        }

        public bool DeleteWordForward()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = FindStartOfNextWord(cursorIndex);
            if (cursorIndex >= Length)
                return false;
            Text = Text.Remove(cursorIndex, p - cursorIndex);
            return true;
        }

        public bool DeleteLineBack()
        {
            if (hasSelection)
                return DeleteSelection();
            int p = cursorIndex > 0 ? Text.LastIndexOf('\n', cursorIndex - 1) + 1 : 0;
            if (p == cursorIndex)
                return false;
            RemoveBefore(p);
            return true;
        }

        // ---- Clipboard and undo ------------------------------------------------------------
        public void Copy()
        {
            if (!hasSelection || isPasswordField)
                return;
            GUIUtility.systemCopyBuffer = Text.Substring(EarlierEnd, LaterEnd - EarlierEnd);
        }

        public bool Cut()
        {
            if (isPasswordField)
                return false;
            Copy();
            return DeleteSelection();
        }

        public bool Paste()
        {
            string pasted = GUIUtility.systemCopyBuffer;
            if (string.IsNullOrEmpty(pasted))
                return false;
            ReplaceSelection(pasted);
            return true;
        }

        public bool CanPaste()
        {
            return !string.IsNullOrEmpty(GUIUtility.systemCopyBuffer);
        }

        public void SaveBackup()
        {
            backupText = Text;
            backupCursorIndex = cursorIndex;
            backupAnchorIndex = anchorIndex;
        }

        public void Undo()
        {
            Text = backupText;
            cursorIndex = backupCursorIndex;
            anchorIndex = backupAnchorIndex;
        }

        // ---- Key commands ------------------------------------------------------------------
        // One entry of the key command table: a key description and its operation.
        internal struct KeyCommand
        {
            public readonly string key;
            public readonly TextEditOperation operation;

            public KeyCommand(string key, TextEditOperation operation)
            {
                this.key = key;
                this.operation = operation;
            }
        }

        static KeyCommand K(string key, TextEditOperation operation)
        {
            return new KeyCommand(key, operation);
        }

        // Entered on every platform, before either set.
        internal static readonly KeyCommand[] s_CommonKeys = {
            K("left", TextEditOperation.MoveLeft), K("right", TextEditOperation.MoveRight),
            K("up", TextEditOperation.MoveUp), K("down", TextEditOperation.MoveDown),
            K("#left", TextEditOperation.SelectLeft), K("#right", TextEditOperation.SelectRight),
            K("#up", TextEditOperation.SelectUp), K("#down", TextEditOperation.SelectDown),
            K("delete", TextEditOperation.Delete), K("backspace", TextEditOperation.Backspace),
            K("#backspace", TextEditOperation.Backspace),
        };

        // Platforms whose text keys take the control key, this one included.
        internal static readonly KeyCommand[] s_ControlKeySet = {
            K("&left", TextEditOperation.MoveGraphicalLineStart), K("&right", TextEditOperation.MoveGraphicalLineEnd),
            K("^left", TextEditOperation.MoveWordLeft), K("^right", TextEditOperation.MoveWordRight),
            K("^up", TextEditOperation.MoveParagraphBackward), K("^down", TextEditOperation.MoveParagraphForward),
            K("%left", TextEditOperation.MoveGraphicalLineStart), K("%right", TextEditOperation.MoveGraphicalLineEnd),
            K("^home", TextEditOperation.MoveTextStart), K("^end", TextEditOperation.MoveTextEnd),
            K("#^home", TextEditOperation.SelectTextStart), K("#^end", TextEditOperation.SelectTextEnd),
            K("#home", TextEditOperation.ExpandSelectGraphicalLineStart),
            K("#end", TextEditOperation.ExpandSelectGraphicalLineEnd),
            K("#^up", TextEditOperation.SelectParagraphBackward), K("#^down", TextEditOperation.SelectParagraphForward),
            K("#^left", TextEditOperation.SelectWordLeft), K("#^right", TextEditOperation.SelectWordRight),
            K("#%up", TextEditOperation.SelectParagraphBackward), K("#%down", TextEditOperation.SelectParagraphForward),
            K("#%left", TextEditOperation.ExpandSelectGraphicalLineStart),
            K("#%right", TextEditOperation.ExpandSelectGraphicalLineEnd),
            K("#%home", TextEditOperation.SelectTextStart), K("#%end", TextEditOperation.SelectTextEnd),
            K("^a", TextEditOperation.SelectAll), K("^x", TextEditOperation.Cut), K("^c", TextEditOperation.Copy),
            K("^v", TextEditOperation.Paste), K("^d", TextEditOperation.Delete), K("^h", TextEditOperation.Backspace),
            K("^b", TextEditOperation.MoveLeft), K("^f", TextEditOperation.MoveRight),
            K("%a", TextEditOperation.MoveLineStart), K("%e", TextEditOperation.MoveLineEnd),
            K("^delete", TextEditOperation.DeleteWordForward), K("^backspace", TextEditOperation.DeleteWordBack),
            K("%backspace", TextEditOperation.DeleteLineBack),
        };

        // Platforms whose text keys take the command key.
        internal static readonly KeyCommand[] s_CommandKeySet = {
            K("home", TextEditOperation.MoveGraphicalLineStart), K("end", TextEditOperation.MoveGraphicalLineEnd),
            K("%left", TextEditOperation.MoveWordLeft), K("%right", TextEditOperation.MoveWordRight),
            K("^home", TextEditOperation.MoveParagraphBackward), K("^end", TextEditOperation.MoveParagraphForward),
            K("&left", TextEditOperation.MoveToEndOfPreviousWord), K("&right", TextEditOperation.MoveToStartOfNextWord),
            K("%up", TextEditOperation.MoveParagraphBackward), K("%down", TextEditOperation.MoveParagraphForward),
            K("#home", TextEditOperation.SelectToEndOfPreviousWord),
            K("#end", TextEditOperation.SelectToStartOfNextWord),
            K("#^up", TextEditOperation.SelectParagraphBackward), K("#^down", TextEditOperation.SelectParagraphForward),
            K("#^home", TextEditOperation.SelectGraphicalLineStart),
            K("#^end", TextEditOperation.SelectGraphicalLineEnd),
            K("&delete", TextEditOperation.DeleteWordForward), K("&backspace", TextEditOperation.DeleteWordBack),
            K("%backspace", TextEditOperation.DeleteLineBack), K("%a", TextEditOperation.SelectAll),
            K("%x", TextEditOperation.Cut), K("%c", TextEditOperation.Copy), K("%v", TextEditOperation.Paste),
            K("#delete", TextEditOperation.Cut), K("^insert", TextEditOperation.Copy),
            K("#insert", TextEditOperation.Paste),
        };

        internal static Hashtable s_Keyactions;

        public bool HandleKeyEvent(Event e)
        {
            InitKeyActions();
            EventModifiers modifiers = e.modifiers;
            e.modifiers &= ~EventModifiers.CapsLock;
            object operation = s_Keyactions[e];
            if (operation != null)
            {
                PerformOperation((TextEditOperation)operation);
                e.modifiers = modifiers;
                return true;
            }
            e.modifiers = modifiers;
            return false;
        }

        // A script may map its own keys before the first key event: the
        // table is built first, so its mapping joins the platform's keys
        // instead of finding no table.
        public static void MapKey(string key, TextEditOperation action)
        {
            InitKeyActions();
            s_Keyactions[Event.KeyboardEvent(key)] = action;
        }

        public static void InitKeyActions()
        {
            if (s_Keyactions != null)
                return;
            s_Keyactions = new Hashtable();
            foreach (KeyCommand command in s_CommonKeys)
                MapKey(command.key, command.operation);
            foreach (KeyCommand command in KeySetFor(Application.platform))
                MapKey(command.key, command.operation);
        }

        internal static KeyCommand[] KeySetFor(int platform)
        {
            return platform == 2 || platform == 5 || platform == 7 ? s_CommandKeySet : s_ControlKeySet;
        }

        // ---- The operation table ------------------------------------------------------------
        // One row per operation that acts; the rows' results are what
        // PerformOperation returns, so only the text-changing edits report.
        struct OperationRow
        {
            public readonly TextEditOperation operation;
            public readonly Func<TextEditor, bool> perform;

            public OperationRow(TextEditOperation operation, Func<TextEditor, bool> perform)
            {
                this.operation = operation;
                this.perform = perform;
            }
        }

        // Moves and selections change no text: they always report false.
        static OperationRow Move(TextEditOperation operation, Action<TextEditor> move)
        {
            return new OperationRow(operation, editor => { move(editor); return false; });
        }

        static OperationRow Edit(TextEditOperation operation, Func<TextEditor, bool> edit)
        {
            return new OperationRow(operation, edit);
        }

        static readonly OperationRow[] s_OperationRows = {
            Move(TextEditOperation.MoveLeft, e => e.MoveLeft()),
            Move(TextEditOperation.MoveRight, e => e.MoveRight()),
            Move(TextEditOperation.MoveUp, e => e.MoveUp()),
            Move(TextEditOperation.MoveDown, e => e.MoveDown()),
            Move(TextEditOperation.MoveLineStart, e => e.MoveLineStart()),
            Move(TextEditOperation.MoveLineEnd, e => e.MoveLineEnd()),
            Move(TextEditOperation.MoveTextStart, e => e.Collapse(0)),
            Move(TextEditOperation.MoveTextEnd, e => e.MoveTextEnd()),
            Move(TextEditOperation.MoveGraphicalLineStart, e => e.MoveGraphicalLineStart()),
            Move(TextEditOperation.MoveGraphicalLineEnd, e => e.MoveGraphicalLineEnd()),
            Move(TextEditOperation.MoveWordLeft, e => e.MoveWordLeft()),
            Move(TextEditOperation.MoveWordRight, e => e.MoveWordRight()),
            Move(TextEditOperation.MoveParagraphForward, e => e.MoveParagraphForward()),
            Move(TextEditOperation.MoveParagraphBackward, e => e.MoveParagraphBackward()),
            Move(TextEditOperation.MoveToStartOfNextWord, e => e.MoveToStartOfNextWord()),
            Move(TextEditOperation.MoveToEndOfPreviousWord, e => e.MoveToEndOfPreviousWord()),
            Move(TextEditOperation.SelectLeft, e => e.SelectLeft()),
            Move(TextEditOperation.SelectRight, e => e.SelectRight()),
            Move(TextEditOperation.SelectUp, e => e.SelectUp()),
            Move(TextEditOperation.SelectDown, e => e.SelectDown()),
            Move(TextEditOperation.SelectTextStart, e => e.cursorIndex = 0),
            Move(TextEditOperation.SelectTextEnd, e => e.SelectTextEnd()),
            Move(TextEditOperation.ExpandSelectGraphicalLineStart, e => e.ExpandSelectGraphicalLineStart()),
            Move(TextEditOperation.ExpandSelectGraphicalLineEnd, e => e.ExpandSelectGraphicalLineEnd()),
            Move(TextEditOperation.SelectGraphicalLineStart, e => e.SelectGraphicalLineStart()),
            Move(TextEditOperation.SelectGraphicalLineEnd, e => e.SelectGraphicalLineEnd()),
            Move(TextEditOperation.SelectWordLeft, e => e.SelectWordLeft()),
            Move(TextEditOperation.SelectWordRight, e => e.SelectWordRight()),
            Move(TextEditOperation.SelectToEndOfPreviousWord, e => e.SelectToEndOfPreviousWord()),
            Move(TextEditOperation.SelectToStartOfNextWord, e => e.SelectToStartOfNextWord()),
            Move(TextEditOperation.SelectParagraphBackward, e => e.SelectParagraphBackward()),
            Move(TextEditOperation.SelectParagraphForward, e => e.SelectParagraphForward()),
            Edit(TextEditOperation.Delete, e => e.Delete()),
            Edit(TextEditOperation.Backspace, e => e.Backspace()),
            Edit(TextEditOperation.DeleteWordBack, e => e.DeleteWordBack()),
            Edit(TextEditOperation.DeleteWordForward, e => e.DeleteWordForward()),
            Edit(TextEditOperation.DeleteLineBack, e => e.DeleteLineBack()),
            Edit(TextEditOperation.Cut, e => e.Cut()),
            Move(TextEditOperation.Copy, e => e.Copy()),
            Edit(TextEditOperation.Paste, e => e.Paste()),
            Move(TextEditOperation.SelectAll, e => e.SelectAll()),
            Move(TextEditOperation.SelectNone, e => { e.anchorIndex = e.cursorIndex; e.ClearAltCursor(); }),
        };

        // The rows by operation code; the codes without a row stay null.
        static readonly Func<TextEditor, bool>[] s_Operations = OperationsByCode();

        static Func<TextEditor, bool>[] OperationsByCode()
        {
            Func<TextEditor, bool>[] byCode = new Func<TextEditor, bool>[(int)TextEditOperation.SelectNone + 1];
            foreach (OperationRow row in s_OperationRows)
                byCode[(int)row.operation] = row.perform;
            return byCode;
        }

        public bool PerformOperation(TextEditOperation operation)
        {
            int code = (int)operation;
            Func<TextEditor, bool> perform = code >= 0 && code < s_Operations.Length ? s_Operations[code] : null;
            if (perform == null)
            {
                Debug.Log("Unimplemented: " + operation);
                return false;
            }
            return perform(this);
        }
    }
}

using System;
using System.Collections;

namespace OvanaEngine
{
    // The text editor's edits: deleting, inserting and replacing the
    // selection, dropping it at the alternate cursor, the copy buffer, a
    // one-step undo, and key presses through the key command table.
    //
    // Sections: selection edits; deleting; clipboard and undo; key commands.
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

        static Hashtable s_Keyactions;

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

        public static void MapKey(string key, TextEditOperation action)
        {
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

        public bool PerformOperation(TextEditOperation operation)
        {
            switch (operation)
            {
                case TextEditOperation.MoveLeft: MoveLeft(); break;
                case TextEditOperation.MoveRight: MoveRight(); break;
                case TextEditOperation.MoveUp: MoveUp(); break;
                case TextEditOperation.MoveDown: MoveDown(); break;
                case TextEditOperation.MoveLineStart: MoveLineStart(); break;
                case TextEditOperation.MoveLineEnd: MoveLineEnd(); break;
                case TextEditOperation.MoveTextStart: Collapse(0); break;
                case TextEditOperation.MoveTextEnd: MoveTextEnd(); break;
                case TextEditOperation.MoveGraphicalLineStart: MoveGraphicalLineStart(); break;
                case TextEditOperation.MoveGraphicalLineEnd: MoveGraphicalLineEnd(); break;
                case TextEditOperation.MoveWordLeft: MoveWordLeft(); break;
                case TextEditOperation.MoveWordRight: MoveWordRight(); break;
                case TextEditOperation.MoveParagraphForward: MoveParagraphForward(); break;
                case TextEditOperation.MoveParagraphBackward: MoveParagraphBackward(); break;
                case TextEditOperation.MoveToStartOfNextWord: MoveToStartOfNextWord(); break;
                case TextEditOperation.MoveToEndOfPreviousWord: MoveToEndOfPreviousWord(); break;
                case TextEditOperation.SelectLeft: SelectLeft(); break;
                case TextEditOperation.SelectRight: SelectRight(); break;
                case TextEditOperation.SelectUp: SelectUp(); break;
                case TextEditOperation.SelectDown: SelectDown(); break;
                case TextEditOperation.SelectTextStart: cursorIndex = 0; break;
                case TextEditOperation.SelectTextEnd: SelectTextEnd(); break;
                case TextEditOperation.ExpandSelectGraphicalLineStart: ExpandSelectGraphicalLineStart(); break;
                case TextEditOperation.ExpandSelectGraphicalLineEnd: ExpandSelectGraphicalLineEnd(); break;
                case TextEditOperation.SelectGraphicalLineStart: SelectGraphicalLineStart(); break;
                case TextEditOperation.SelectGraphicalLineEnd: SelectGraphicalLineEnd(); break;
                case TextEditOperation.SelectWordLeft: SelectWordLeft(); break;
                case TextEditOperation.SelectWordRight: SelectWordRight(); break;
                case TextEditOperation.SelectToEndOfPreviousWord: SelectToEndOfPreviousWord(); break;
                case TextEditOperation.SelectToStartOfNextWord: SelectToStartOfNextWord(); break;
                case TextEditOperation.SelectParagraphBackward: SelectParagraphBackward(); break;
                case TextEditOperation.SelectParagraphForward: SelectParagraphForward(); break;
                case TextEditOperation.Delete: return Delete();
                case TextEditOperation.Backspace: return Backspace();
                case TextEditOperation.DeleteWordBack: return DeleteWordBack();
                case TextEditOperation.DeleteWordForward: return DeleteWordForward();
                case TextEditOperation.DeleteLineBack: return DeleteLineBack();
                case TextEditOperation.Cut: return Cut();
                case TextEditOperation.Copy: Copy(); break;
                case TextEditOperation.Paste: return Paste();
                case TextEditOperation.SelectAll: SelectAll(); break;
                case TextEditOperation.SelectNone: anchorIndex = cursorIndex; ClearAltCursor(); break;
                default:
                    Debug.Log("Unimplemented: " + operation);
                    break;
            }
            return false;
        }
    }
}

using System;
using System.Collections.Generic;
using OvanaEngine;

// Script-side callers of the text editor: focus, word boundaries, edits, the
// copy buffer, key commands and key descriptions; each returns what it saw.
namespace OvanaTests
{
    public static class TextEditorCases
    {
        static TextEditor Editor(string text, int cursor, int anchor)
        {
            TextEditor editor = new TextEditor();
            editor.content.text = text;
            editor.cursorIndex = cursor;
            editor.anchorIndex = anchor;
            return editor;
        }

        static string State(TextEditor editor)
        {
            return editor.content.text + "|" + editor.cursorIndex + "," + editor.anchorIndex;
        }

        // Single-line then multi-line gaining focus through the keyboard
        // control, then losing it: the selection stays, the scroll goes.
        public static string Focus()
        {
            string result = "";
            foreach (bool multiline in new bool[] { false, true })
            {
                TextEditor editor = Editor("abcd", 2, 2);
                editor.multiline = multiline;
                editor.controlID = 41;
                GUIUtility.keyboardControl = 41;
                editor.ClampPos();
                result += editor.cursorIndex + "," + editor.anchorIndex + ";";
                editor.scrollOffset = new Vector2(3f, 4f);
                GUIUtility.keyboardControl = 42;
                editor.ClampPos();
                result += editor.cursorIndex + "," + editor.anchorIndex + "," + editor.scrollOffset.x + "," +
                          editor.scrollOffset.y + ";";
            }
            GUIUtility.keyboardControl = 0;
            return result;
        }

        // Each row: text, query, start index; the answers joined.
        public static string Words()
        {
            object[][] rows = {
                new object[] { "abc  def", "startOfNext", 0 },
                new object[] { "abc  def", "endOfPrevious", 8 },
                new object[] { "abc  def", "endOfPrevious", 5 },
                new object[] { "abc  def", "nextSeparator", 0 },
                new object[] { "abc  def", "nextSeparator", 3 },
                new object[] { "abc.def ghi", "startOfNext", 0 },
                new object[] { "abc.def ghi", "startOfNext", 3 },
                new object[] { "abc.def ghi", "nextSeparator", 0 },
                new object[] { "abc.def ghi", "nextSeparator", 3 },
                new object[] { "ab'c d", "nextSeparator", 0 },
                new object[] { "a\rb", "startOfNext", 1 },
                new object[] { "a\tb", "startOfNext", 1 },
                new object[] { "a\nb", "startOfNext", 1 },
                new object[] { "a \n b", "startOfNext", 1 },
                new object[] { "abc def", "prevSeparator", 7 },
                new object[] { "abc def", "prevSeparator", 0 },
            };
            List<string> answers = new List<string>();
            foreach (object[] row in rows)
            {
                TextEditor editor = Editor((string)row[0], 0, 0);
                int start = (int)row[2];
                switch ((string)row[1])
                {
                    case "startOfNext": answers.Add(editor.FindStartOfNextWord(start).ToString()); break;
                    case "endOfPrevious": answers.Add(editor.FindEndOfPreviousWord(start).ToString()); break;
                    case "nextSeparator": answers.Add(editor.FindNextSeparator(start).ToString()); break;
                    case "prevSeparator": answers.Add(editor.FindPrevSeparator(start).ToString()); break;
                }
            }
            return string.Join(",", answers.ToArray());
        }

        // Each edit on a fresh editor: its result and the state after it.
        public static string Edits()
        {
            string result = "";
            TextEditor editor = Editor("abc  def", 0, 0);
            result += editor.DeleteWordForward() + ":" + State(editor) + ";";
            editor = Editor("abc  def", 8, 8);
            result += editor.DeleteWordBack() + ":" + State(editor) + ";";
            editor = Editor("abc", 0, 0);
            result += editor.Backspace() + ":" + State(editor) + ";";
            editor = Editor("abc", 3, 3);
            result += editor.Delete() + ":" + State(editor) + ";";
            editor = Editor("abcdef", 4, 1);
            result += editor.Backspace() + ":" + State(editor) + ";";
            editor = Editor("abcdef", 1, 4);
            result += editor.Delete() + ":" + State(editor) + ";";
            editor = Editor("ab\ncd", 3, 3);
            result += editor.DeleteLineBack() + ":" + State(editor) + ";";
            editor = Editor("ab\ncd", 5, 5);
            result += editor.DeleteLineBack() + ":" + State(editor) + ";";
            editor = Editor("abcdef", 2, 4);
            editor.Insert('X');
            result += State(editor);
            return result;
        }

        public static string Undo()
        {
            TextEditor editor = Editor("hello", 1, 3);
            editor.SaveBackup();
            editor.ReplaceSelection("ZZZ");
            editor.MoveTextEnd();
            string edited = State(editor);
            editor.Undo();
            string undone = State(editor);
            editor.Undo();
            return edited + ";" + undone + ";" + State(editor);
        }

        // Copy and cut of a plain editor, then of a password editor.
        public static string CopyBuffer()
        {
            GUIUtility.systemCopyBuffer = "kept";
            TextEditor editor = Editor("secret", 0, 3);
            editor.isPasswordField = true;
            editor.Copy();
            bool cut = editor.Cut();
            string password = GUIUtility.systemCopyBuffer + "," + cut + "," + State(editor);
            editor.isPasswordField = false;
            cut = editor.Cut();
            string plain = GUIUtility.systemCopyBuffer + "," + cut + "," + State(editor);
            editor.cursorIndex = editor.anchorIndex = 3;
            bool pasted = editor.Paste();
            return password + ";" + plain + ";" + pasted + "," + State(editor);
        }

        // Caps lock does not stop a match and the modifiers come back as they were.
        public static string CapsLockKey()
        {
            TextEditor editor = Editor("abc", 2, 2);
            Event left = Event.KeyboardEvent("left");
            left.modifiers |= EventModifiers.CapsLock;
            EventModifiers before = left.modifiers;
            bool handled = editor.HandleKeyEvent(left);
            Event unknown = Event.KeyboardEvent("^q");
            bool missed = editor.HandleKeyEvent(unknown);
            return handled + "," + (left.modifiers == before) + "," + State(editor) + ";" + missed + "," + State(editor);
        }

        public static string InactiveOperation()
        {
            TextEditor editor = Editor("abc", 1, 1);
            return editor.PerformOperation((TextEditOperation)8) + "," + State(editor);
        }

        // A word drag from the start of the text anchors at 0, not before it.
        public static string WordDragFromStart()
        {
            TextEditor editor = Editor("abc def", 0, 0);
            editor.SetDragSelectsWholeWords(true);
            editor.SelectToPosition(new Vector2(0f, 0f));
            return State(editor);
        }

        // A whole-word drag on an empty text keeps the cursor and anchor at 0.
        public static string WordDragOnEmptyText()
        {
            TextEditor editor = Editor("", 0, 0);
            editor.SetDragSelectsWholeWords(true);
            editor.SelectToPosition(new Vector2(5f, 0f));
            return State(editor);
        }

        // A key mapped before any key event joins the platform's keys: both
        // the new key and a built-in one act. The table is dropped before and
        // after, so neither this mapping nor an earlier build leaks.
        public static string MapKeyFirst()
        {
            TextEditor.s_Keyactions = null;
            try
            {
                TextEditor.MapKey("^q", TextEditOperation.SelectAll);
                TextEditor editor = Editor("abc", 1, 1);
                bool mapped = editor.HandleKeyEvent(Event.KeyboardEvent("^q"));
                string selected = State(editor);
                bool builtIn = editor.HandleKeyEvent(Event.KeyboardEvent("right"));
                return mapped + "," + selected + ";" + builtIn + "," + State(editor);
            }
            finally
            {
                TextEditor.s_Keyactions = null;
            }
        }

        // Each code on a fresh "ab cd|4,1" with "Z" in the copy buffer: what
        // it reports and the state after it.
        public static string Operations()
        {
            int[] codes = { 0, 6, 7, 18, 22, 23, 36, 37, 41, 42, 43, 44, 45, 9, 24, 25, 46, -1 };
            List<string> answers = new List<string>();
            foreach (int code in codes)
            {
                GUIUtility.systemCopyBuffer = "Z";
                TextEditor editor = Editor("ab cd", 4, 1);
                bool result = editor.PerformOperation((TextEditOperation)code);
                answers.Add(code + ":" + result + ":" + State(editor));
            }
            return string.Join(";", answers.ToArray());
        }

        // Composition with the anchor before the cursor: nothing shows twice.
        public static string CompositionSplice()
        {
            return TextEditor.ComposedText("abcdef", 4, 2, "XY") + "," + TextEditor.ComposedText("abcdef", 2, 4, "XY");
        }

        static string Describe(Event e)
        {
            return (int)e.type + "," + (int)e.modifiers + "," + (int)e.keyCode + "," + (int)e.character;
        }

        public static string KeyDescriptions()
        {
            string[] keys = { "a", "A", "#a", "left", "#left", "return", "tab", "space", "[enter]", "^&home", "",
                              "f15", "Escape", "Keypad5", "#" };
            List<string> events = new List<string>();
            foreach (string key in keys)
                events.Add(Describe(Event.KeyboardEvent(key)));
            return string.Join(";", events.ToArray());
        }

        // No two entries of the common keys plus one set give equal events with
        // different operations; returns the first clash found, or "none".
        public static string KeyCommandClashes()
        {
            foreach (int platform in new int[] { 8, 2 })
            {
                List<TextEditor.KeyCommand> all = new List<TextEditor.KeyCommand>(TextEditor.s_CommonKeys);
                all.AddRange(TextEditor.KeySetFor(platform));
                for (int i = 0; i < all.Count; ++i)
                {
                    for (int j = i + 1; j < all.Count; ++j)
                    {
                        if (all[i].operation != all[j].operation &&
                            Event.KeyboardEvent(all[i].key).Equals(Event.KeyboardEvent(all[j].key)))
                            return platform + ":" + all[i].key + "=" + all[j].key;
                    }
                }
            }
            return "none";
        }
    }
}

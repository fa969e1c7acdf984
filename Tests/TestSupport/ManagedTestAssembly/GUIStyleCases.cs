using System;
using System.Reflection;
using System.Runtime.InteropServices;
using OvanaEngine;

// Script-side callers of the GUI's styles, style states, offsets and
// contents: each returns what a script would see, an exception as its
// type's full name.
namespace OvanaTests
{
    public static class GUIStyleCases
    {
        const BindingFlags Hidden = BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.Static;

        static string Outcome(Action action)
        {
            try
            {
                action();
                return "ok";
            }
            catch (TargetInvocationException e)
            {
                return e.InnerException.GetType().FullName;
            }
            catch (Exception e)
            {
                return e.GetType().FullName;
            }
        }

        static object CallHidden(object target, string name, params object[] arguments)
        {
            Type type = target as Type ?? target.GetType();
            return type.GetMethod(name, Hidden).Invoke(target is Type ? null : target, arguments);
        }

        static int Hash(GUIContent content)
        {
            return (int)typeof(GUIContent).GetProperty("hash", Hidden).GetValue(content, null);
        }

        static object Temp(Type argument, object value)
        {
            return typeof(GUIContent).GetMethod("Temp", Hidden, null, new Type[] { argument }, null)
                .Invoke(null, new object[] { value });
        }

        static string Describe(Rect r)
        {
            return r.x + "," + r.y + "," + r.width + "," + r.height;
        }

        // A style whose margin is 1,2,3,4 and padding 5,6,7,8, and whose
        // normal text colour is red: the caller reads the native record.
        public static GUIStyle StyleWithParts()
        {
            GUIStyle style = new GUIStyle();
            style.margin.left = 1;
            style.margin.right = 2;
            style.margin.top = 3;
            style.margin.bottom = 4;
            style.padding.left = 5;
            style.padding.right = 6;
            style.padding.top = 7;
            style.padding.bottom = 8;
            style.normal.textColor = new Color(1f, 0f, 0f, 0.5f);
            style.hover.textColor = new Color(0f, 1f, 0f, 1f);
            style.border.left = 9;
            style.name = "parts";
            style.fontSize = 13;
            style.alignment = 4;
            style.wordWrap = true;
            style.stretchHeight = true;
            style.contentOffset = new Vector2(2f, 3f);
            return style;
        }

        public static string HandlesAreMadeOnceAndKept()
        {
            GUIStyle style = new GUIStyle();
            return (style.normal == style.normal) + "," + (style.hover == style.hover) + "," +
                   (style.margin == style.margin) + "," + (style.padding == style.padding) + "," +
                   (style.border == style.border) + "," + (style.normal == style.hover) + "," +
                   (style.margin == style.padding);
        }

        public static string NewStyleDefaults()
        {
            GUIStyle style = new GUIStyle();
            return "\"" + style.name + "\"," + style.fontSize + "," + style.stretchWidth + "," + style.stretchHeight +
                   "," + style.fixedWidth + "," + style.fixedHeight + "," + style.contentOffset + "," +
                   style.normal.textColor + "," + (style.normal.background == null) + "," + style.padding;
        }

        public static string CopiesAreIndependent()
        {
            GUIStyle original = StyleWithParts();
            GUIStyle copy = new GUIStyle(original);
            copy.fontSize = 30;
            copy.margin.left = 40;
            copy.name = "copy";
            return original.name + "," + original.fontSize + "," + original.margin.left + "," + copy.name + "," +
                   copy.fontSize + "," + copy.margin.left + "," + copy.padding.bottom + "," + copy.normal.textColor +
                   "|" + Outcome(() => new GUIStyle(null));
        }

        public static string OwnStatesAndOffsets()
        {
            GUIStyleState state = new GUIStyleState();
            RectOffset offset = new RectOffset();
            string before = state.textColor + "," + (state.background == null) + "," + offset;
            state.textColor = new Color(0.25f, 0.5f, 0.75f, 1f);
            offset.left = -3;
            offset.right = 5;
            offset.top = 2;
            offset.bottom = 6;
            return before + "|" + state.textColor + "," + offset + "," + offset.horizontal + "," + offset.vertical;
        }

        public static string AddAndRemove()
        {
            RectOffset offset = new RectOffset();
            offset.left = 2;
            offset.right = 3;
            offset.top = 4;
            offset.bottom = 5;
            Rect rect = new Rect(10f, 10f, 100f, 50f);
            return Describe(offset.Remove(rect)) + "|" + Describe(offset.Add(rect)) + "|" +
                   Describe(offset.Remove(offset.Add(rect)));
        }

        public static string ContentHashes()
        {
            GUIContent empty = new GUIContent("");
            GUIContent missing = new GUIContent((string)null);
            GUIContent text = new GUIContent("abc");
            return Hash(empty) + "," + Hash(missing) + "," + Hash(new GUIContent()) + "," +
                   (Hash(text) == unchecked("abc".GetHashCode() * 37)) + "," + (Hash(text) != 0) + "," +
                   (missing.text == null) + "," + (GUIContent.none.text == "") + "," + (GUIContent.none.image == null);
        }

        public static string TemporariesAreShared()
        {
            GUIContent first = (GUIContent)Temp(typeof(string), "one");
            GUIContent second = (GUIContent)Temp(typeof(string), "two");
            GUIContent[] many = (GUIContent[])Temp(typeof(string[]), new string[] { "a", "b" });
            return (first == second) + "," + first.text + "," + (Temp(typeof(Texture), null) == first) + "," +
                   many.Length + "," + many[0].text + many[1].text + "," + (many[0] == many[1]);
        }

        public static string DrawRecordSize()
        {
            Type record = typeof(GUIStyle).GetNestedType("Internal_DrawArguments", BindingFlags.NonPublic);
            return Marshal.SizeOf(record) + "," + Marshal.OffsetOf(record, "position") + "," +
                   Marshal.OffsetOf(record, "isHover");
        }

        public static string PartsOutsideTheRangeRaise()
        {
            GUIStyle style = new GUIStyle();
            return Outcome(() => CallHidden(style, "GetStyleStatePtr", 8)) + "," +
                   Outcome(() => CallHidden(style, "GetStyleStatePtr", -1)) + "," +
                   Outcome(() => CallHidden(style, "GetRectOffsetPtr", 4)) + "," +
                   Outcome(() => CallHidden(style, "GetRectOffsetPtr", -1)) + "," +
                   Outcome(() => CallHidden(style, "GetStyleStatePtr", 7)) + "," +
                   Outcome(() => CallHidden(style, "GetRectOffsetPtr", 3));
        }

        // A style whose record was freed (its pointer is 0): properties,
        // handles, measuring and drawing raise the null-reference exception.
        public static string FreedStyleRaises()
        {
            GUIStyle style = new GUIStyle();
            CallHidden(style, "Cleanup");
            GUIContent content = new GUIContent("x");
            return Outcome(() => { int size = style.fontSize; }) + "," + Outcome(() => style.name = "n") + "," +
                   Outcome(() => { GUIStyleState s = style.normal; }) + "," +
                   Outcome(() => { RectOffset o = style.margin; }) + "," + Outcome(() => style.CalcSize(content)) +
                   "," + Outcome(() => style.CalcHeight(content, 10f)) + "," +
                   Outcome(() => { float h = style.lineHeight; }) + "," +
                   Outcome(() => style.Draw(new Rect(0, 0, 1, 1), content, false, false, false, false)) + "," +
                   Outcome(() => style.Draw(new Rect(0, 0, 1, 1), content, 3)) + "," +
                   Outcome(() => new GUIStyle(style)) + "," + Outcome(() => CallHidden(style, "Cleanup"));
        }

        public static string FreedStateAndOffsetRaise()
        {
            GUIStyleState state = new GUIStyleState();
            RectOffset offset = new RectOffset();
            CallHidden(state, "Cleanup");
            CallHidden(offset, "Cleanup");
            return Outcome(() => { Color c = state.textColor; }) + "," +
                   Outcome(() => { Texture2D t = state.background; }) + "," + Outcome(() => offset.left = 1) + "," +
                   Outcome(() => offset.Add(new Rect())) + "," + Outcome(() => { int h = offset.horizontal; });
        }

        // A null content measures as an empty one; drawing it for a control logs and draws nothing.
        public static string NullContentIsEmpty()
        {
            GUIStyle style = new GUIStyle();
            style.padding.left = 3;
            style.padding.right = 4;
            style.padding.top = 1;
            style.padding.bottom = 2;
            Vector2 none = style.CalcSize(GUIContent.none);
            Vector2 missing = style.CalcSize(null);
            style.Draw(new Rect(0, 0, 10, 10), null, 5);
            style.Draw(new Rect(0, 0, 10, 10), null, false, false, false, false);
            return none + "," + missing + "," + (style.CalcHeight(null, 50f) == style.CalcHeight(GUIContent.none, 50f));
        }

        public static string StyleText()
        {
            GUIStyle style = new GUIStyle();
            style.name = "button";
            return style.ToString() + "," + (GUIStyle.none == GUIStyle.none);
        }
    }
}

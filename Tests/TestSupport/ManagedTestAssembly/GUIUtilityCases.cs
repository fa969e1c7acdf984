using System;
using System.Reflection;
using OvanaEngine;

// Script-side callers of GUIUtility, GUIClip and the GUI's state: each
// returns what a script would see, an exception as its type's full name.
namespace OvanaTests
{
    public static class GUIUtilityCases
    {
        const BindingFlags Hidden = BindingFlags.NonPublic | BindingFlags.Static;

        class StateA
        {
        }

        class StateB
        {
        }

        class StateC : StateA
        {
        }

        static object CallUtility(string name, params object[] arguments)
        {
            try
            {
                return typeof(GUIUtility).GetMethod(name, Hidden).Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                return e.InnerException.GetType().FullName;
            }
        }

        public static string StateObjects()
        {
            const int id = 424242;
            object nothing = GUIUtility.QueryStateObject(typeof(StateA), id);
            object a = GUIUtility.GetStateObject(typeof(StateA), id);
            object again = GUIUtility.GetStateObject(typeof(StateA), id);
            object b = GUIUtility.GetStateObject(typeof(StateB), id);
            object a2 = GUIUtility.GetStateObject(typeof(StateA), id);
            object queried = GUIUtility.QueryStateObject(typeof(StateA), id);
            object wrongType = GUIUtility.QueryStateObject(typeof(StateB), id);
            GUIUtility.GetStateObject(typeof(StateC), id + 1);
            object asBase = GUIUtility.QueryStateObject(typeof(StateA), id + 1);
            return (nothing == null) + "," + (a == again) + "," + (a != b) + "," + (a2 != a) + "," + (b != a2) + "," +
                   (queried == a2) + "," + (wrongType == null) + "," + (asBase is StateC) + "," +
                   (GUIUtility.QueryStateObject(typeof(StateA), id + 2) == null);
        }

        public static string EndFromException()
        {
            return CallUtility("EndGUIFromException", new object[] { null }) + "," +
                   CallUtility("EndGUIFromException", new ExitGUIException()) + "," +
                   CallUtility("EndGUIFromException", new Exception("outer", new ExitGUIException())) + "," +
                   CallUtility("EndGUIFromException", new InvalidOperationException()) + "," +
                   CallUtility("EndGUIFromException", new Exception("outer", new Exception("inner")));
        }

        public static string ExitGUIThrows()
        {
            try
            {
                GUIUtility.ExitGUI();
                return "returned";
            }
            catch (ExitGUIException)
            {
                return "ExitGUIException";
            }
        }

        public static string OutsideOnGUI()
        {
            string check = CallUtility("CheckOnGUI") as string ?? "no exception";
            string skin;
            try
            {
                GUISkin s = GUI.skin;
                skin = "no exception";
            }
            catch (ArgumentException e)
            {
                skin = e.GetType().FullName + "|" + e.Message;
            }
            string box;
            try
            {
                GUI.Box(new Rect(0, 0, 1, 1), "x", GUIStyle.none);
                box = "no exception";
            }
            catch (ArgumentException e)
            {
                box = e.GetType().FullName;
            }
            return check + "," + skin + "," + box;
        }

        public static string RotateAroundPivot()
        {
            Matrix4x4 before = GUI.matrix;
            GUIUtility.RotateAroundPivot(90f, new Vector2(10f, 10f));
            Vector2 p = GUIUtility.GUIToScreenPoint(new Vector2(20f, 10f));
            Vector2 back = GUIUtility.ScreenToGUIPoint(p);
            GUI.matrix = before;
            return string.Format("({0:F3}, {1:F3}) ({2:F3}, {3:F3})", p.x, p.y, back.x, back.y);
        }

        public static string ScaleKeepsTheSizeOfScreenRects()
        {
            Matrix4x4 before = GUI.matrix;
            GUIUtility.ScaleAroundPivot(new Vector2(2f, 3f), new Vector2(0f, 0f));
            Rect r = (Rect)typeof(GUIUtility).GetMethod("GUIToScreenRect", Hidden)
                         .Invoke(null, new object[] { new Rect(5f, 5f, 10f, 20f) });
            GUI.matrix = before;
            return r.x + "," + r.y + "," + r.width + "," + r.height;
        }

        public static string ControlState()
        {
            int first = GUIUtility.GetPermanentControlID();
            int second = GUIUtility.GetPermanentControlID();
            GUIUtility.hotControl = 77;
            GUIUtility.keyboardControl = 55;
            string text = (second - first) + "," + GUIUtility.hotControl + "," + GUIUtility.keyboardControl;
            GUIUtility.hotControl = 0;
            GUIUtility.keyboardControl = 0;
            return text;
        }

        public static string FrameStateValues()
        {
            GUI.color = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            GUI.backgroundColor = new Color(0.5f, 0.6f, 0.7f, 0.8f);
            GUI.contentColor = new Color(0.9f, 1f, 0f, 1f);
            GUI.changed = true;
            GUI.enabled = false;
            GUI.depth = -3;
            string before = "\"" + GUI.tooltip + "\"," + (typeof(GUI).GetProperty("mouseTooltip", Hidden).GetValue(null, null) == null);
            GUI.tooltip = "";
            string empty = "\"" + GUI.tooltip + "\"";
            GUI.tooltip = "tip";
            string text = GUI.color + "," + GUI.backgroundColor + "," + GUI.contentColor + "," + GUI.changed + "," +
                          GUI.enabled + "," + GUI.depth + "," + before + "," + empty + "," + GUI.tooltip;
            GUI.color = Color.white;
            GUI.backgroundColor = Color.white;
            GUI.contentColor = Color.white;
            GUI.changed = false;
            GUI.enabled = true;
            GUI.depth = 0;
            return text;
        }

        public static string SkinsOutsideTheTable()
        {
            MethodInfo load = typeof(GUIUtility).GetMethod("Internal_GetDefaultSkin", Hidden);
            string text = "";
            foreach (int mode in new int[] { -1, 1, 2, 3, 1000 })
                text += (load.Invoke(null, new object[] { mode }) == null ? "null" : "skin") + ",";
            return text;
        }
    }
}

using System;
using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// The script Camera on cameras it makes itself; each group returns
// "case -> result" lines the native tests compare.
namespace OvanaTests
{
    public static class CameraCases
    {
        static readonly List<GameObject> made = new List<GameObject>();
        static readonly List<string> rows = new List<string>();

        static Camera Make(string name, string tag)
        {
            GameObject go = new GameObject(name, typeof(Camera));
            if (tag != null)
                go.tag = tag;
            made.Add(go);
            return go.GetComponent<Camera>();
        }

        static string Exact(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }
        static string Near(float f)
        {
            string s = f.ToString("F4", CultureInfo.InvariantCulture);
            return s == "-0.0000" ? "0.0000" : s;
        }
        static string Near(Vector3 v) { return "(" + Near(v.x) + "," + Near(v.y) + "," + Near(v.z) + ")"; }
        static string Name(Camera c) { return c == null ? "null" : c.gameObject.name; }

        static void Row(string name, Func<string> f)
        {
            string result;
            try
            {
                result = f();
            }
            catch (Exception e)
            {
                result = e.GetType().Name + ":" + e.Message;
            }
            rows.Add(name + " -> " + result);
        }

        static string Finish()
        {
            foreach (GameObject go in made)
                OvanaEngine.Object.Destroy(go);
            made.Clear();
            string text = string.Join("\n", rows.ToArray());
            rows.Clear();
            return text;
        }

        public static string Lists()
        {
            Row("no camera", () => Name(Camera.main) + " " + Name(Camera.current) + " " + Camera.allCameras.Length);
            Camera first = Make("first", "MainCamera");
            Camera second = Make("second", "MainCamera");
            Make("untagged", null);
            Row("all cameras", () =>
            {
                List<string> names = new List<string>();
                foreach (Camera c in Camera.allCameras)
                    names.Add(Name(c));
                return string.Join(",", names.ToArray());
            });
            Row("main is the first the tag search lists", () =>
            {
                GameObject listed = GameObject.FindGameObjectsWithTag("MainCamera")[0];
                return (Camera.main.gameObject == listed) + " " + (Camera.mainCamera == Camera.main);
            });
            Row("main skips a disabled one", () =>
            {
                Camera main = Camera.main;
                main.enabled = false;
                string result = (Camera.main != main && Camera.main != null) + " " + Name(Camera.main);
                main.enabled = true;
                return result + " " + Name(main == first ? second : first);
            });
            Row("current", () => Name(Camera.current));
            return Finish();
        }

        public static string Settings()
        {
            Camera c = Make("settings", null);
            Row("reset view", () => Exact(c.fieldOfView) + " " + Exact(c.nearClipPlane) + " " + Exact(c.farClipPlane) + " " +
                                    Exact(c.orthographicSize) + " " + c.cullingMask + " " + c.clearFlags);
            Row("target texture", () => c.targetTexture == null ? "null" : "texture");
            Row("near is the near clip plane", () => (c.near == c.nearClipPlane).ToString());
            Row("field of view 0 and -5", () =>
            {
                c.fieldOfView = 0f;
                string zero = Exact(c.fieldOfView);
                c.fieldOfView = -5f;
                string negative = Exact(c.fieldOfView);
                c.fieldOfView = 60f;
                return zero + " " + negative;
            });
            Row("pixel rect", () =>
            {
                Rect r = c.pixelRect;
                return Exact(r.x) + "," + Exact(r.y) + "," + Exact(r.width) + "," + Exact(r.height);
            });
            Row("world to screen", () => Near(c.WorldToScreenPoint(new Vector3(0f, 0f, 10f))));
            Row("behind the camera", () => Near(c.WorldToScreenPoint(new Vector3(0f, 0f, -10f))).EndsWith(",-10.0000)").ToString());
            Row("screen ray ignores z", () =>
            {
                Ray a = c.ScreenPointToRay(new Vector3(100f, 50f, 0f));
                Ray b = c.ScreenPointToRay(new Vector3(100f, 50f, 55f));
                return Near(a.origin) + " " + Near(a.direction) + " " + (Near(a.origin) == Near(b.origin) && Near(a.direction) == Near(b.direction));
            });
            Row("viewport ray through the middle", () => Near(c.ViewportPointToRay(new Vector3(0.5f, 0.5f, 3f)).direction));
            return Finish();
        }

        public static string CurrentName()
        {
            return Name(Camera.current);
        }

        // Destroyed at the end of the frame that runs after this call.
        static Camera doomed;
        public static void DestroyACamera()
        {
            doomed = new GameObject("doomed", typeof(Camera)).GetComponent<Camera>();
            OvanaEngine.Object.Destroy(doomed.gameObject);
        }

        public static string UseTheDestroyedCamera()
        {
            Row("destroyed field of view", () => Exact(doomed.fieldOfView));
            Row("destroyed ray", () => Near(doomed.ScreenPointToRay(Vector3.zero).origin));
            Row("destroyed target texture", () => (doomed.targetTexture == null).ToString());
            Row("destroyed pixel rect", () => doomed.pixelRect.width.ToString());
            Row("destroyed world to screen", () => Near(doomed.WorldToScreenPoint(Vector3.zero)));
            doomed = null;
            return Finish();
        }
    }
}

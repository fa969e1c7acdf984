using System;
using System.Collections.Generic;
using System.Globalization;
using OvanaEngine;

// The script Transform on small hierarchies it builds itself; each group
// returns "case -> result" lines the native tests compare.
namespace OvanaTests
{
    public static class TransformCases
    {
        static readonly List<GameObject> made = new List<GameObject>();
        static readonly List<string> rows = new List<string>();

        static Transform Node(string name)
        {
            GameObject go = new GameObject(name);
            made.Add(go);
            return go.transform;
        }

        static Transform Child(string name, Transform parent)
        {
            Transform t = Node(name);
            t.parent = parent;
            return t;
        }

        static string Exact(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }
        // Four places, with -0 shown as 0.
        static string Near(float f)
        {
            string s = f.ToString("F4", CultureInfo.InvariantCulture);
            return s == "-0.0000" ? "0.0000" : s;
        }
        static string Exact(Vector3 v) { return "(" + Exact(v.x) + "," + Exact(v.y) + "," + Exact(v.z) + ")"; }
        static string Near(Vector3 v) { return "(" + Near(v.x) + "," + Near(v.y) + "," + Near(v.z) + ")"; }
        static string Exact(Quaternion q)
        {
            return "(" + Exact(q.x) + "," + Exact(q.y) + "," + Exact(q.z) + "," + Exact(q.w) + ")";
        }
        // The same turn whatever the sign.
        static string Near(Quaternion q)
        {
            if (q.w < 0f || (q.w == 0f && q.y < 0f))
                q = new Quaternion(-q.x, -q.y, -q.z, -q.w);
            return "(" + Near(q.x) + "," + Near(q.y) + "," + Near(q.z) + "," + Near(q.w) + ")";
        }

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

        public static string Directions()
        {
            Transform t = Node("plain");
            Row("unrotated axes", () => Exact(t.forward) + Exact(t.right) + Exact(t.up));
            Row("forward +z gives identity", () =>
            {
                t.rotation = Quaternion.Euler(10f, 20f, 30f);
                t.forward = new Vector3(0f, 0f, 1f);
                return Exact(t.rotation);
            });
            Row("up replaces the yaw", () =>
            {
                t.rotation = Quaternion.Euler(0f, 90f, 0f);
                t.up = new Vector3(0f, 1f, 0f);
                return Near(t.rotation);
            });
            Row("up to +x", () =>
            {
                t.rotation = Quaternion.Euler(0f, 90f, 0f);
                t.up = new Vector3(1f, 0f, 0f);
                return Near(t.rotation) + " " + Near(t.up);
            });
            Row("right to +z", () =>
            {
                t.right = new Vector3(0f, 0f, 1f);
                return Near(t.right);
            });
            Row("euler angles", () =>
            {
                t.eulerAngles = new Vector3(0f, 90f, 0f);
                return Near(t.eulerAngles) + " " + Near(t.forward);
            });
            return Finish();
        }

        public static string Turns()
        {
            Transform parent = Node("parent");
            parent.rotation = Quaternion.Euler(90f, 0f, 0f);
            Transform child = Child("child", parent);
            Row("self turn about own up", () =>
            {
                child.localRotation = Quaternion.identity;
                child.Rotate(new Vector3(0f, 90f, 0f));
                return Near(child.localRotation) + " " + (Near(child.rotation) == Near(parent.rotation * Quaternion.Euler(0f, 90f, 0f)));
            });
            Row("world turn about world up", () =>
            {
                child.localRotation = Quaternion.identity;
                Quaternion before = child.rotation;
                child.Rotate(new Vector3(0f, 90f, 0f), Space.World);
                return Near(child.rotation) + " " + Near(Quaternion.Euler(0f, 90f, 0f) * before);
            });
            Transform mover = Node("mover");
            Row("translate after a yaw", () =>
            {
                mover.rotation = Quaternion.Euler(0f, 90f, 0f);
                mover.Translate(new Vector3(0f, 0f, 1f));
                string self = Near(mover.position);
                mover.Translate(new Vector3(0f, 0f, 1f), Space.World);
                return self + " " + Near(mover.position);
            });
            Row("translate relative to a turned transform", () =>
            {
                mover.position = Vector3.zero;
                mover.Translate(1f, 0f, 0f, parent);
                return Near(mover.position);
            });
            Transform orbiter = Node("orbiter");
            Row("rotate around a point", () =>
            {
                Vector3 p = new Vector3(2f, 3f, 4f);
                orbiter.position = p + new Vector3(1f, 0f, 0f);
                orbiter.RotateAround(p, Vector3.up, 180f);
                return Near(orbiter.position) + " " + Near(orbiter.rotation);
            });
            Row("rotate about an axis in degrees", () =>
            {
                orbiter.rotation = Quaternion.identity;
                orbiter.Rotate(Vector3.up, 90f);
                return Near(orbiter.rotation);
            });
            return Finish();
        }

        public static string Links()
        {
            Transform parent = Node("parent");
            parent.position = new Vector3(1f, 2f, 3f);
            parent.rotation = Quaternion.Euler(0f, 45f, 0f);
            parent.localScale = new Vector3(2f, 2f, 2f);
            Transform child = Child("child", parent);
            child.localPosition = new Vector3(1f, 0f, 0f);
            Transform grandchild = Child("grandchild", child);
            Row("detach keeps the world pose", () =>
            {
                string before = Near(child.position) + Near(child.rotation) + Near(child.lossyScale);
                child.parent = null;
                string after = Near(child.position) + Near(child.rotation) + Near(child.lossyScale);
                bool root = child.parent == null && child.root == child;
                child.parent = parent;
                return (before == after ? "same" : before + " vs " + after) + " " + root;
            });
            Row("parent to own child", () =>
            {
                parent.parent = grandchild;
                return (parent.parent == null) + " " + child.parent.name + " " + grandchild.root.name;
            });
            Transform second = Child("second", parent);
            Row("child by index", () => parent.childCount + " " + parent.GetChild(parent.childCount - 1).name);
            Row("child past the end", () => parent.GetChild(parent.childCount).name);
            Row("negative child", () => parent.GetChild(-1).name);
            Row("find by path", () => parent.Find("child/grandchild").name + " " + (parent.Find("nothing") == null));
            Row("is child of", () => grandchild.IsChildOf(parent) + " " + parent.IsChildOf(parent) + " " +
                                     parent.IsChildOf(grandchild));
            Row("is child of null", () => parent.IsChildOf(null).ToString());
            Row("enumerate", () =>
            {
                List<string> names = new List<string>();
                foreach (Transform t in parent)
                {
                    names.Add(t.name);
                    if (names.Count == 1)
                        Child("late", parent);
                }
                return string.Join(",", names.ToArray());
            });
            Row("current before move next", () =>
            {
                System.Collections.IEnumerator e = parent.GetEnumerator();
                return e.Current.ToString();
            });
            Row("move next past the end", () =>
            {
                System.Collections.IEnumerator e = grandchild.GetEnumerator();
                return e.MoveNext() + " " + e.MoveNext();
            });
            Row("detach children", () =>
            {
                parent.DetachChildren();
                second.parent = null;
                return parent.childCount + " " + (child.parent == null) + " " + Near(child.position);
            });
            Row("detach no children", () =>
            {
                second.DetachChildren();
                return second.childCount.ToString();
            });
            return Finish();
        }

        public static string LookAndStore()
        {
            Transform t = Node("looker");
            t.position = new Vector3(1f, 1f, 1f);
            Row("look straight up", () =>
            {
                t.LookAt(new Vector3(1f, 5f, 1f), Vector3.up);
                return Near(t.forward);
            });
            Row("look at own position", () =>
            {
                t.rotation = Quaternion.Euler(0f, 30f, 0f);
                Quaternion before = t.rotation;
                t.LookAt(t.position);
                return (Exact(t.rotation) == Exact(before)).ToString();
            });
            Row("look at a transform", () =>
            {
                Transform target = Node("target");
                target.position = new Vector3(1f, 1f, 5f);
                t.LookAt(target);
                return Near(t.forward);
            });
            Row("local rotation of length 2", () =>
            {
                t.localRotation = new Quaternion(0f, 0f, 0f, 2f);
                return Exact(t.localRotation);
            });
            Row("points and directions", () =>
            {
                t.rotation = Quaternion.Euler(0f, 90f, 0f);
                t.localScale = new Vector3(2f, 2f, 2f);
                Vector3 w = t.TransformPoint(0f, 0f, 1f);
                return Near(w) + Near(t.InverseTransformPoint(w)) + Near(t.TransformDirection(0f, 0f, 1f)) +
                       Near(t.InverseTransformDirection(1f, 0f, 0f));
            });
            Row("matrices", () =>
            {
                Matrix4x4 m = t.localToWorldMatrix;
                Matrix4x4 i = t.worldToLocalMatrix;
                return Near(m.m03) + Near(m.m13) + Near(m.m23) + " " + Near((m * i).m00) + Near((m * i).m11);
            });
            Row("local euler angles", () =>
            {
                t.localEulerAngles = new Vector3(0f, 45f, 0f);
                return Near(t.localEulerAngles);
            });
            return Finish();
        }

        static void Touch(Vector3 v) { }

        // Non-finite and huge values and zero axes: no crash, and nothing
        // leaks into a transform that was never handed them.
        public static string Reliability()
        {
            Transform bystander = Node("bystander");
            bystander.position = new Vector3(1f, 2f, 3f);
            Transform t = Node("victim");
            Transform child = Child("victim child", t);
            float[] values = { float.NaN, float.PositiveInfinity, float.NegativeInfinity, 3e38f, -3e38f };
            foreach (float v in values)
            {
                Vector3 bad = new Vector3(v, v, v);
                t.position = bad;
                t.localPosition = bad;
                t.localScale = bad;
                t.localEulerAngles = bad;
                t.eulerAngles = bad;
                t.rotation = new Quaternion(v, v, v, v);
                t.localRotation = new Quaternion(v, v, v, v);
                t.Translate(bad);
                t.Rotate(bad);
                t.Rotate(bad, Space.World);
                t.RotateAround(bad, bad, v);
                t.LookAt(bad);
                t.forward = bad;
                t.up = bad;
                t.right = bad;
                child.TransformPoint(bad);
                child.InverseTransformPoint(bad);
                Touch(child.position + child.lossyScale + child.eulerAngles);
            }
            t.rotation = new Quaternion(0f, 0f, 0f, 0f);
            t.localRotation = new Quaternion(0f, 0f, 0f, 0f);
            t.RotateAround(Vector3.zero, 1f);
            t.Rotate(Vector3.zero, 90f);
            t.LookAt(t.position, Vector3.zero);
            Row("bystander", () => Exact(bystander.position) + Exact(bystander.rotation) + Exact(bystander.localScale));
            return Finish();
        }

        // Every member on a transform that is gone (or was never there).
        public static string Dead(Transform dead, Transform alive)
        {
            Quaternion before = alive.rotation;
            Row("position", () => Exact(dead.position));
            Row("set position", () => { dead.position = Vector3.zero; return "ok"; });
            Row("localPosition", () => Exact(dead.localPosition));
            Row("set localPosition", () => { dead.localPosition = Vector3.zero; return "ok"; });
            Row("rotation", () => Exact(dead.rotation));
            Row("set rotation", () => { dead.rotation = Quaternion.identity; return "ok"; });
            Row("localRotation", () => Exact(dead.localRotation));
            Row("set localRotation", () => { dead.localRotation = Quaternion.identity; return "ok"; });
            Row("localEulerAngles", () => Exact(dead.localEulerAngles));
            Row("set localEulerAngles", () => { dead.localEulerAngles = Vector3.zero; return "ok"; });
            Row("eulerAngles", () => Exact(dead.eulerAngles));
            Row("set eulerAngles", () => { dead.eulerAngles = Vector3.zero; return "ok"; });
            Row("localScale", () => Exact(dead.localScale));
            Row("set localScale", () => { dead.localScale = Vector3.one; return "ok"; });
            Row("lossyScale", () => Exact(dead.lossyScale));
            Row("localToWorldMatrix", () => dead.localToWorldMatrix.m00.ToString());
            Row("worldToLocalMatrix", () => dead.worldToLocalMatrix.m00.ToString());
            Row("right", () => Exact(dead.right));
            Row("up", () => Exact(dead.up));
            Row("forward", () => Exact(dead.forward));
            Row("set forward", () => { dead.forward = Vector3.up; return "ok"; });
            Row("parent", () => (dead.parent == null).ToString());
            Row("set parent", () => { dead.parent = alive; return "ok"; });
            Row("root", () => (dead.root == null).ToString());
            Row("childCount", () => dead.childCount.ToString());
            Row("GetChildCount", () => dead.GetChildCount().ToString());
            Row("GetChild", () => (dead.GetChild(0) == null).ToString());
            Row("DetachChildren", () => { dead.DetachChildren(); return "ok"; });
            Row("Find", () => (dead.Find("x") == null).ToString());
            Row("IsChildOf", () => dead.IsChildOf(alive).ToString());
            Row("IsChildOf dead", () => alive.IsChildOf(dead).ToString());
            Row("Translate", () => { dead.Translate(Vector3.one); return "ok"; });
            Row("Translate world", () => { dead.Translate(Vector3.one, Space.World); return "ok"; });
            Row("Rotate", () => { dead.Rotate(Vector3.one); return "ok"; });
            Row("Rotate world", () => { dead.Rotate(Vector3.one, Space.World); return "ok"; });
            Row("Rotate axis", () => { dead.Rotate(Vector3.up, 5f); return "ok"; });
            Row("RotateAround point", () => { dead.RotateAround(Vector3.zero, Vector3.up, 5f); return "ok"; });
            Row("RotateAround", () => { dead.RotateAround(Vector3.up, 5f); return "ok"; });
            Row("RotateAroundLocal", () => { dead.RotateAroundLocal(Vector3.up, 5f); return "ok"; });
            Row("LookAt", () => { dead.LookAt(Vector3.one); return "ok"; });
            Row("TransformPoint", () => Exact(dead.TransformPoint(Vector3.one)));
            Row("InverseTransformPoint", () => Exact(dead.InverseTransformPoint(Vector3.one)));
            Row("TransformDirection", () => Exact(dead.TransformDirection(Vector3.one)));
            Row("InverseTransformDirection", () => Exact(dead.InverseTransformDirection(Vector3.one)));
            Row("enumerate", () => { foreach (Transform c in dead) { } return "ok"; });
            // What a dead argument does to a live receiver.
            Row("alive translate relative to dead", () =>
            {
                alive.position = Vector3.zero;
                alive.rotation = Quaternion.Euler(0f, 90f, 0f);
                alive.Translate(new Vector3(0f, 0f, 1f), dead);
                return Near(alive.position);
            });
            Row("alive look at dead", () =>
            {
                alive.rotation = before;
                alive.LookAt(dead);
                return (Exact(alive.rotation) == Exact(before)).ToString();
            });
            Row("alive parent to dead", () =>
            {
                alive.parent = dead;
                return (alive.parent == null).ToString();
            });
            return Finish();
        }
    }
}

using System;
using OvanaEngine;

// Script-side callers of the GUI layer's hit test.
namespace OvanaTests
{
    public static class GUILayerCases
    {
        public static string HitAt(GUILayer layer, float x, float y)
        {
            GUIElement element = layer.HitTest(new Vector3(x, y, 0));
            return element == null ? "null" : element.name;
        }

        public static string NullLayer()
        {
            try
            {
                GUILayer layer = null;
                layer.HitTest(new Vector3(1, 2, 3));
                return "no exception";
            }
            catch (Exception e)
            {
                return e.GetType().FullName;
            }
        }
    }
}

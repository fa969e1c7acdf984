using System;
using System.Collections.Generic;

namespace OvanaEngine
{
    // Marks a private field the script serializer writes.
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public sealed class SerializeField : Attribute
    {
    }

    // Marks a public field that stays out of the inspector.
    [AttributeUsage(AttributeTargets.Field, Inherited = true, AllowMultiple = false)]
    public sealed class HideInInspector : Attribute
    {
    }

    // Marks a class all of whose private fields the script serializer writes.
    [AttributeUsage(AttributeTargets.Class, Inherited = true, AllowMultiple = false)]
    public sealed class SerializePrivateVariables : Attribute
    {
    }

    // On a script's OnRenderImage: the camera runs the filter after the
    // opaque objects and the skybox, before the transparent ones.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }

    // On a script's OnRenderImage: the filter writes a low-dynamic-range
    // image, so the rest of a high-dynamic-range chain works in LDR.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectTransformsToLDR : Attribute
    {
    }

    // The components a script needs on its game object; the engine adds them
    // with the script.
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public sealed class RequiredComponents : Attribute
    {
        public Type m_Type0;
        public Type m_Type1;
        public Type m_Type2;

        public RequiredComponents(Type requiredComponent)
        {
            m_Type0 = requiredComponent;
        }

        public RequiredComponents(Type requiredComponent, Type requiredComponent2)
        {
            m_Type0 = requiredComponent;
            m_Type1 = requiredComponent2;
        }

        public RequiredComponents(Type requiredComponent, Type requiredComponent2, Type requiredComponent3)
        {
            m_Type0 = requiredComponent;
            m_Type1 = requiredComponent2;
            m_Type2 = requiredComponent3;
        }
    }

    // Marks a script that only tools run.
    public sealed class EditorScriptAttribute : Attribute
    {
    }

    // One stored value; nothing reads it.
    public sealed class SingleValueAttribute : Attribute
    {
        public object m_Value;

        public SingleValueAttribute(object value)
        {
            m_Value = value;
        }
    }

    // A rule's name, given as text or as a member of its enumeration.
    public sealed class RuleNameAttribute : Attribute
    {
        public enum Rule
        {
            None,
        }

        readonly string m_Name;

        public RuleNameAttribute(string name)
        {
            m_Name = name;
        }

        public RuleNameAttribute(Rule rule)
        {
            m_Name = rule.ToString();
        }

        public override string ToString()
        {
            return m_Name;
        }
    }

    // What the engine asks of a script class by name.
    internal static class AttributeHelperEngine
    {
        // A direct MonoBehaviour subclass with one attribute gives the
        // attribute's three slots as they are; otherwise the non-null types,
        // the derived class's first.
        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> list = null;
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                object[] attrs = klass.GetCustomAttributes(typeof(RequiredComponents), false);
                foreach (RequiredComponents a in attrs)
                {
                    if (list == null && attrs.Length == 1 && klass.BaseType == typeof(MonoBehaviour))
                        return new Type[] { a.m_Type0, a.m_Type1, a.m_Type2 };
                    if (list == null)
                        list = new List<Type>();
                    if (a.m_Type0 != null)
                        list.Add(a.m_Type0);
                    if (a.m_Type1 != null)
                        list.Add(a.m_Type1);
                    if (a.m_Type2 != null)
                        list.Add(a.m_Type2);
                }
                klass = klass.BaseType;
            }
            return list != null ? list.ToArray() : null;
        }

        public static bool CheckIsEditorScript(Type klass)
        {
            while (klass != null && klass != typeof(MonoBehaviour))
            {
                if (klass.GetCustomAttributes(typeof(EditorScriptAttribute), false).Length > 0)
                    return true;
                klass = klass.BaseType;
            }
            return false;
        }
    }
}

using System;
using System.Collections.Generic;
using OvanaEngine;

// Script classes whose fields the script field serialization tests write,
// read and describe.
namespace OvanaTests
{
    public class NoFields : MonoBehaviour
    {
    }

    public class ThreeFields : MonoBehaviour
    {
        public int a = 5;
        public bool b = true;
        public string s = "hi";
    }

    public class TwoBools : MonoBehaviour
    {
        public bool first = true;
        public bool second = false;
    }

    // Only the double and the last int leave bytes.
    public class NumberKinds : MonoBehaviour
    {
        public long wide = 1;
        public double precise = 0.5;
        public short narrow = 2;
        public char letter = 'x';
        public uint unsigned = 3;
        public sbyte signedByte = 4;
        public int last = 6;
    }

    public class Visibility : MonoBehaviour
    {
        public int open = 1;
        private int hidden = 2;
        [SerializeField] private int marked = 3;
        protected internal int familyOrAssembly = 4;
        [SerializeField] protected internal int familyOrAssemblyMarked = 5;
        private protected int familyAndAssembly = 6;
        internal int assembly = 7;
        public static int shared = 8;
        public readonly int fixedValue = 9;
        [NonSerialized] public int notSaved = 10;
        public const int Constant = 11;

        public int Sum()
        {
            return hidden + marked + familyAndAssembly;
        }
    }

    [SerializePrivateVariables]
    public class AllPrivate : MonoBehaviour
    {
        int kept = 12;

        public int Kept()
        {
            return kept;
        }
    }

    public class BaseScript : MonoBehaviour
    {
        public int baseField = 1;
        int basePrivate = 2;

        public int BasePrivate()
        {
            return basePrivate;
        }
    }

    [SerializePrivateVariables]
    public class DerivedScript : BaseScript
    {
        public int derivedField = 3;
        int derivedPrivate = 4;

        public int DerivedPrivate()
        {
            return derivedPrivate;
        }
    }

    public enum ByteKind : byte
    {
        Low,
        High = 200,
    }

    public enum ShortKind : short
    {
        Small,
        Big = 300,
    }

    public enum IntKind
    {
        Zero,
        Large = 100000,
    }

    public class Enums : MonoBehaviour
    {
        public ByteKind byteKind = ByteKind.High;
        public ShortKind shortKind = ShortKind.Big;
        public IntKind intKind = IntKind.Large;
    }

    public class Values : MonoBehaviour
    {
        public Vector3 position = new Vector3(1f, 2f, 3f);
        public Color tint = new Color(0.25f, 0.5f, 0.75f, 1f);
        public Color32 packed = new Color32(1, 2, 3, 4);
        public LayerMask mask;
        public Bounds box = Box();
        public Matrix4x4 matrix;
        public Action callback;

        static Bounds Box()
        {
            Bounds box = new Bounds();
            box.center = new Vector3(1f, 2f, 3f);
            box.extents = new Vector3(2f, 4f, 6f);
            return box;
        }
    }

    // Alternating classes: a class holding its own type is skipped, so a
    // chain deeper than the limit needs two.
    [Serializable]
    public class ChainA
    {
        public int value = 1;
        public ChainB child;
        public int after = 2;
        public ChainA self;
    }

    [Serializable]
    public class ChainB
    {
        public int value = 1;
        public ChainA child;
        public int after = 2;
    }

    public class Plain
    {
        public int value = 3;
    }

    [Serializable]
    public class Item
    {
        public int id = 7;
        public static int constructed;

        public Item()
        {
            constructed++;
        }
    }

    [Serializable]
    public class SpecialItem : Item
    {
        public int extra = 8;
    }

    public class Nesting : MonoBehaviour
    {
        public ChainA chain;
        public Plain plain;
        public Item item;
    }

    public class Arrays : MonoBehaviour
    {
        public int[] nullInts;
        public List<int> numbers;
        public bool[] flags = new bool[] { true, false, true, true, false };
        public double[] doubles = new double[] { 1.0 };
        public Bounds[] boxes = new Bounds[1];
        public string[] words = new string[] { "one", null, "three" };
        public List<string> names;
        public Vector3[] points = new Vector3[] { new Vector3(1f, 2f, 3f) };
        public Item[] items;
        public ShortKind[] shortKinds = new ShortKind[1];
        public int last = 9;
    }

    public class References : MonoBehaviour
    {
        public Transform target;
        public Transform[] targets;
        public GameObject other;
    }
}

namespace OvanaTests
{
    // The script field benchmark's component: twenty fields of the common kinds.
    public class TwentyFields : MonoBehaviour
    {
        public int i0 = 1, i1 = 2, i2 = 3, i3 = 4, i4 = 5, i5 = 6, i6 = 7, i7 = 8, i8 = 9, i9 = 10;
        public float f0 = 0.5f, f1 = 1.5f, f2 = 2.5f, f3 = 3.5f, f4 = 4.5f, f5 = 5.5f;
        public bool b0 = true, b1 = false;
        public string s0 = "first name", s1 = "second name";
    }
}

namespace OvanaTests
{
    // Its script asset is destroyed under a bound component.
    public class ScriptAssetGoes : MonoBehaviour
    {
        public int kept = 3;
    }
}

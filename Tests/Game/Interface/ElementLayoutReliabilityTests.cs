using System;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // Random rectangles, parents, modes, strengths, pivots and densities,
    // fixed seed, through ElementLayout.Relayout: with parents of positive
    // size every result is finite. An empty old parent (what an element that
    // never recorded a screen size would lay out from) is not.
    [TestFixture]
    public class ElementLayoutReliabilityTests
    {
        const int Cases = 20000;
        System.Random random;

        [SetUp]
        public void Seed()
        {
            random = new System.Random(10317);
        }

        [TearDown]
        public void Restore()
        {
            GameScreen.Restore();
        }

        float Between(float min, float max) { return min + (float)random.NextDouble() * (max - min); }

        Rect Parent()
        {
            return new Rect(Between(-500f, 500f), Between(-500f, 500f), Between(1f, 4096f), Between(1f, 4096f));
        }

        static bool Finite(float value)
        {
            return !float.IsNaN(value) && !float.IsInfinity(value);
        }

        [Test]
        public void RelayoutStaysFiniteForPositiveParents()
        {
            for (int i = 0; i < Cases; ++i)
            {
                float density = random.Next(4) == 0 ? 0f : Between(60f, 640f);
                GameScreen.dpi = () => density;
                ElementLayout layout = new ElementLayout();
                layout.scaling.mode = random.Next(-1, 8);
                layout.scaling.strength = Between(0f, 3f);
                layout.useDpi = random.Next(2) == 0;
                layout.pivot.point = new Vector2(Between(-1f, 2f), Between(-1f, 2f));
                Rect r = new Rect(Between(-2000f, 2000f), Between(-2000f, 2000f), Between(1f, 2000f),
                                  Between(1f, 2000f));
                Rect oldParent = Parent();
                Rect newParent = Parent();
                Rect result = layout.Relayout(r, oldParent, newParent);
                string what = "case " + i + ": " + r + " from " + oldParent + " to " + newParent + " mode " +
                              layout.scaling.mode + " gave " + result;
                Assert.IsTrue(Finite(result.x) && Finite(result.y) && Finite(result.width) && Finite(result.height),
                              what);
                Assert.IsTrue(result.width >= 0f && result.height >= 0f, what);
            }
        }

        [Test]
        public void AnEmptyOldParentGivesNoFinitePlace()
        {
            ElementLayout layout = new ElementLayout();
            Rect result = layout.Relayout(new Rect(10f, 10f, 20f, 20f), new Rect(0f, 0f, 0f, 0f),
                                          new Rect(0f, 0f, 960f, 640f));
            Assert.IsFalse(Finite(result.x));
        }
    }
}

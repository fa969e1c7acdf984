using System.Collections;
using GameTests.Foundation;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // A world label's arithmetic: its rectangle centred on its point and
    // raised by its rise, the caption's anchor below the main line, and the
    // lifetime's rise and fade on real time while the game's clock stands.
    // Drawing, spawning and the label's end run in the player.
    [TestFixture]
    public class WorldLabelTests
    {
        [TearDown]
        public void Restore()
        {
            GameClock.Restore();
        }

        [Test]
        public void TheLabelTakesOnlyTheElementsSizeCentredOnItsRisenPoint()
        {
            Rect r = WorldLabel.LabelRect(new Rect(330f, 290f, 300f, 60f), new Vector2(480f, 100f), -40f);
            Assert.AreEqual(new Rect(330f, 30f, 300f, 60f), r);
        }

        [TestCase(640f, 1f, 32f)]
        [TestCase(640f, 1.2f, 38.4f)]
        [TestCase(320f, 1.25f, 20f)]
        public void TheCaptionSitsFivePercentOfTheHeightTimesTheFontScaleLower(float height, float scale, float drop)
        {
            Vector2 q = WorldLabelSpawner.CaptionAnchor(new Vector2(200f, 150f), height, scale);
            Assert.AreEqual(200f, q.x);
            Assert.AreEqual(150f + drop, q.y, 1e-4f);
        }

        [Test]
        public void ALabelRisesAndFadesOnRealTimeWhileTheGameClockStands()
        {
            FakeClock clock = new FakeClock(3f, 10f);
            WorldLabel label = PlainBehaviour.Make<WorldLabel>();
            label.riseSpeed = -100f;
            IEnumerator life = label.LifetimeRoutine();
            Assert.IsTrue(life.MoveNext());
            Assert.AreEqual(0f, label.rise);
            Assert.AreEqual(0.8f, label.alpha);
            clock.real += 0.75f;
            Assert.IsTrue(life.MoveNext());
            Assert.AreEqual(-75f, label.rise, 1e-3f);
            Assert.AreEqual(0.4f, label.alpha, 1e-5f);
            clock.real += 0.74f;
            Assert.IsTrue(life.MoveNext());
            Assert.AreEqual(-149f, label.rise, 1e-3f);
            Assert.AreEqual(0.8f * 0.01f / 1.5f, label.alpha, 1e-5f);
            Assert.AreEqual(3f, clock.game);
        }
    }
}

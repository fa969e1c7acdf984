using System;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Foundation
{
    // The seams the game's pure code reads the engine through: on plain mono
    // the engine's own calls do not exist, so what the seams restore raises,
    // and what a test installs answers.
    [TestFixture]
    public class SeamTests
    {
        [TearDown]
        public void Restore()
        {
            GameClock.Restore();
            GameRandom.Restore();
            GizmoLines.Restore();
        }

        [Test]
        public void TheEnginesCallsAreMissingOnPlainMono()
        {
            Assert.Throws<MissingMethodException>(() => GameClock.gameTime());
            Assert.Throws<MissingMethodException>(() => GameClock.realTime());
            Assert.Throws<MissingMethodException>(() => GameRandom.value());
            Assert.Throws<MissingMethodException>(() => GameRandom.range(0, 3));
        }

        [Test]
        public void InstalledSeamsAnswerAndRestoreGivesTheEngineBack()
        {
            GameClock.gameTime = () => 12.5f;
            GameRandom.value = () => 0.25f;
            Vector3 from = Vector3.zero, to = Vector3.zero;
            Color color = Color.black;
            GizmoLines.draw = (a, b, c) => { from = a; to = b; color = c; };
            Assert.AreEqual(12.5f, GameClock.gameTime());
            Assert.AreEqual(0.25f, GameRandom.value());
            GizmoLines.draw(new Vector3(1f, 2f, 3f), new Vector3(4f, 5f, 6f), Color.white);
            Assert.AreEqual(new Vector3(4f, 5f, 6f), to);
            Assert.AreEqual(Color.white, color);
            GameClock.Restore();
            GameRandom.Restore();
            Assert.Throws<MissingMethodException>(() => GameClock.gameTime());
            Assert.Throws<MissingMethodException>(() => GameRandom.value());
        }
    }
}

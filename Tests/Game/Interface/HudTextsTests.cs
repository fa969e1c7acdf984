using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // The score's text and the progress marker's place, the HUD's two pure
    // computations; the drawing, the fades and the meter's timing run in the
    // player (player-game-hud.sh).
    [TestFixture]
    public class HudTextsTests
    {
        // The separator goes in once, before the last three characters of a
        // text longer than three, so a negative total of four characters
        // gets it after the minus sign, as specified.
        [TestCase(0, "0")]
        [TestCase(999, "999")]
        [TestCase(1000, "1,000")]
        [TestCase(1234567, "1234,567")]
        [TestCase(-999, "-,999")]
        [TestCase(-12, "-12")]
        public void TheSeparatorGoesInOnceBeforeTheLastThreeCharacters(int total, string text)
        {
            Assert.AreEqual(text, ScoreDisplay.FormatScore(total));
        }

        // The track 166 pixels down and 308 high; the marker 24 high.
        [TestCase(0f, 474f)]
        [TestCase(1f, 166f)]
        [TestCase(0.5f, 320f)]
        public void TheMarkersCentreClimbsTheTrackFromItsBottomEdgeToItsTop(float progress, float centreY)
        {
            Rect marker = new Rect(20f, 308f, 40f, 24f);
            Rect track = new Rect(30f, 166f, 20f, 308f);
            Rect placed = LevelProgressBar.MarkerRect(marker, track, progress);
            Assert.AreEqual(centreY, placed.y + placed.height * 0.5f, 1e-4f);
            Assert.AreEqual(marker.x, placed.x, 1e-4f);
            Assert.AreEqual(marker.width, placed.width, 1e-4f);
            Assert.AreEqual(marker.height, placed.height, 1e-4f);
        }
    }
}

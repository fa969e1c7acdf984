using System.Collections.Generic;
using GameTests.Foundation;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Play
{
    // What each recorded score shows: the caption key (none for a one-line
    // label), the text, the rise speed, the caption tint and the font scale.
    [TestFixture]
    public class ScoreLabelTests
    {
        ScoreLabelSpawner spawner;

        [SetUp]
        public void MakeSpawner()
        {
            spawner = PlainBehaviour.Make<ScoreLabelSpawner>();
        }

        const UnitDescriptor.UnitType House = UnitDescriptor.UnitType.House;
        const UnitDescriptor.UnitType Friend = UnitDescriptor.UnitType.Friend;

        // points, type, unit, rage: caption key ("" for none), text, rise, tinted caption, font scale.
        [TestCase(150, ScoreType.CreditedGain, House, false, "score.title1", "+150", 100f, false, 1f)]
        [TestCase(149, ScoreType.CreditedGain, House, false, "score.title2", "+149", 100f, false, 1f)]
        [TestCase(100, ScoreType.Gain, House, false, "score.title2", "+100", 100f, false, 1f)]
        [TestCase(50, ScoreType.CreditedGain, House, false, "score.title3", "+50", 100f, false, 1f)]
        [TestCase(49, ScoreType.CreditedGain, House, false, "", "+49", -100f, false, 1f)]
        [TestCase(49, ScoreType.CreditedGain, House, true, "score.rage", "+49", -100f, false, 1f)]
        [TestCase(120, ScoreType.CreditedGain, House, true, "score.rage", "+120", 100f, false, 1f)]
        [TestCase(-20, ScoreType.Loss, Friend, false, "score.lossFriend", "-20", 100f, true, 1f)]
        [TestCase(-20, ScoreType.Loss, House, false, "score.loss", "-20", 100f, true, 1f)]
        [TestCase(-20, ScoreType.Loss, House, true, "score.loss", "-20", 100f, true, 1f)]
        [TestCase(360, ScoreType.CreditedGain, House, false, "score.title1", "+360", 100f, false, 1.25f)]
        [TestCase(270, ScoreType.CreditedGain, House, false, "score.title1", "+270", 100f, false, 1.125f)]
        [TestCase(-2147483648, ScoreType.Loss, House, false, "score.loss", "-2147483648", 100f, true, 1f)]
        public void LabelOfEachScore(int points, ScoreType type, UnitDescriptor.UnitType unit, bool rage,
                                     string caption, string text, float rise, bool tinted, float scale)
        {
            ScoreLabel label = spawner.Describe(points, type, unit, rage).Value;
            Assert.AreEqual(caption, label.captionKey ?? "");
            Assert.AreEqual(text, label.text);
            Assert.AreEqual(rise, label.riseSpeed);
            Assert.AreEqual(tinted, label.tintCaption);
            Assert.AreEqual(scale, label.fontScale, 1e-6f);
        }

        [Test]
        public void NoLabelForNoPoints()
        {
            Assert.IsFalse(spawner.Describe(0, ScoreType.CreditedGain, House, true).HasValue);
        }

        [TestCase(ScoreType.Loss, -5, 1f, 0f, 0f)]
        [TestCase(ScoreType.Gain, 5, 1f, 0.91f, 0.67f)]
        [TestCase(ScoreType.CreditedGain, 5, 1f, 0.91f, 0.67f)]
        public void ColourOfEachScoreType(ScoreType type, int points, float r, float g, float b)
        {
            Color c = spawner.Describe(points, type, House, false).Value.colour;
            Assert.AreEqual(new[] { r, g, b, 1f }, new[] { c.r, c.g, c.b, c.a });
        }

        [Test]
        public void AScoreTypeWithoutAColourIsTheMissingKeyError()
        {
            Assert.Throws<KeyNotFoundException>(() => spawner.Describe(5, (ScoreType)3, House, false));
        }

        [TestCase(240, 1f)]
        [TestCase(300, 1.25f)]
        [TestCase(-400, 1f)]
        public void FontScale(int points, float scale)
        {
            Assert.AreEqual(scale, ScoreLabelSpawner.GetFontScale(points), 1e-6f);
        }

        // The weapon bonus shares the positive prefix.
        [Test]
        public void WeaponBonusText()
        {
            Assert.AreEqual("+500", WeaponPickupLabel.BonusText());
        }
    }
}

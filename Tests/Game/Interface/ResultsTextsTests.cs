using System.Globalization;
using System.Threading;
using NUnit.Framework;

namespace GameTests.Interface
{
    // The results screen's texts: the score's number format in any culture,
    // an objective's description with its threshold, its status (the points
    // of a met objective after the prefix, else the status text with the
    // measured value) and a text table that lacks the objective's keys.
    [TestFixture]
    public class ResultsTextsTests
    {
        [TearDown]
        public void Restore()
        {
            Localization.Install(null);
        }

        static void InstallTexts()
        {
            TextTable table = new TextTable();
            table.Parse("{\"language\":\"en\",\"version\":1,\"texts\":{" +
                        "\"results.objective2\":\"Hit at least {1} of them\",\"results.status2\":\"{1} of them hit\"}}",
                        "test");
            Localization.Install(table);
        }

        static ObjectiveOutcome Outcome(int points, float value, float threshold)
        {
            ObjectiveOutcome outcome = new ObjectiveOutcome();
            outcome.points = points;
            outcome.value = value;
            outcome.threshold = threshold;
            return outcome;
        }

        [Test]
        public void TheScoreIsGroupedByCommasWhateverTheCulture()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            try
            {
                foreach (string culture in new[] { "en-US", "de-DE", "fr-FR" })
                {
                    Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
                    Assert.AreEqual("0", ResultsScreen.FormatScore(0), culture);
                    Assert.AreEqual("1,250", ResultsScreen.FormatScore(1250), culture);
                    Assert.AreEqual("1,234,567", ResultsScreen.FormatScore(1234567), culture);
                }
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        [Test]
        public void TheObjectiveTextsFillTheirPlaceholders()
        {
            InstallTexts();
            Assert.AreEqual("Hit at least 0.5 of them", ResultsScreen.DescriptionText(1, Outcome(0, 0.25f, 0.5f)));
            Assert.AreEqual("0.25 of them hit", ResultsScreen.StatusText(1, Outcome(0, 0.25f, 0.5f)));
            // Met: the prefix and the points, whatever the table says.
            Assert.AreEqual("+300", ResultsScreen.StatusText(1, Outcome(300, 0.75f, 0.5f)));
        }

        [Test]
        public void AMissingKeyShowsTheKey()
        {
            InstallTexts();
            Assert.AreEqual("results.objective4", ResultsScreen.DescriptionText(3, Outcome(0, 1f, 0f)));
            Assert.AreEqual("results.status4", ResultsScreen.StatusText(3, Outcome(0, 1f, 0f)));
        }
    }
}

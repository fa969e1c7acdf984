using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace GameTests.Interface
{
    // The text table's document rules, lookups and placeholders, with the
    // lines it logs recorded through the game's log seam; and the static
    // lookups of Localization before and after a table is installed.
    [TestFixture]
    public class TextTableTests
    {
        List<string> lines;

        [SetUp]
        public void RecordTheLog()
        {
            lines = new List<string>();
            GameLog.info = message => lines.Add("info " + message);
            GameLog.warning = message => lines.Add("warning " + message);
            GameLog.error = message => lines.Add("error " + message);
        }

        [TearDown]
        public void Restore()
        {
            GameLog.Restore();
            GamePreferences.Restore();
            Localization.Install(null);
        }

        static string Document(string texts)
        {
            return "{\"language\":\"en\",\"version\":1,\"texts\":{" + texts + "}}";
        }

        static TextTable Read(string text, string name = "test")
        {
            TextTable table = new TextTable();
            table.Parse(text, name);
            return table;
        }

        // ---- Lookups --------------------------------------------------------------------------
        [Test]
        public void LookupsGiveTheTextTheKeyOrEmpty()
        {
            TextTable table = Read(Document("\"hello\":\"Hello\",\"blank\":null"));
            Assert.AreEqual("Hello", table.Get("hello"));
            Assert.AreEqual("absent.key", table.Get("absent.key"));
            Assert.AreEqual("", table.Get(null));
            Assert.IsNull(table.Get("blank"));
            Assert.AreEqual("Hello".ToUpperInvariant(), table.Get("HELLO").ToUpperInvariant(),
                            "keys compare exactly: HELLO is absent and comes back itself");
            Assert.AreEqual("HELLO", table.Get("HELLO"));
            CollectionAssert.IsEmpty(lines);
        }

        [Test]
        public void ATableWithoutADocumentAnswersKeys()
        {
            TextTable table = new TextTable();
            Assert.AreEqual("key", table.Get("key"));
            Assert.AreEqual("key", table.Format("key", new[] { "A" }));
        }

        [Test]
        public void AnEmptyTextsObjectAnswersEveryKeyWithItself()
        {
            TextTable table = Read(Document(""));
            Assert.IsNotNull(table.texts);
            Assert.AreEqual(0, table.texts.Count);
            Assert.AreEqual("title.start", table.Get("title.start"));
        }

        [Test]
        public void AKeyNamedTwiceTakesTheSecondText()
        {
            Assert.AreEqual("second", Read(Document("\"k\":\"first\",\"k\":\"second\"")).Get("k"));
        }

        [Test]
        public void EscapesAndBomsAreRead()
        {
            TextTable table = Read("\uFEFF" + Document("\"k\" : \"two\\nlines \\u00e9\\ud83d\\ude00\"") + " trailing");
            Assert.AreEqual("two\nlines \u00e9\U0001F600", table.Get("k"));
        }

        // ---- Placeholders -------------------------------------------------------------------
        static readonly TextTable Placeholders = ReadPlaceholders();

        static TextTable ReadPlaceholders()
        {
            TextTable table = new TextTable();
            table.Parse(Document("\"twice\":\"{1} and {1}\",\"pair\":\"{1}/{2}\",\"three\":\"{1} {2} {3}\"," +
                                 "\"ten\":\"{1} {10}\""), "placeholders");
            return table;
        }

        [TestCase("twice", new[] { "A" }, "A and A", TestName = "placeholder 1 twice with (A)")]
        [TestCase("pair", new[] { "{2}", "B" }, "B/B", TestName = "(placeholder 2, B) fills both places")]
        [TestCase("three", new[] { "A", "B" }, "A B {3}", TestName = "placeholder 3 with two arguments stays")]
        [TestCase("pair", new string[0], "{1}/{2}", TestName = "no arguments")]
        [TestCase("pair", new[] { null, "B" }, "/B", TestName = "a null argument removes its placeholder")]
        [TestCase("ten", new[] { "A" }, "A {10}", TestName = "placeholder 1 is not the start of 10")]
        [TestCase("absent", new[] { "A" }, "absent", TestName = "an absent key formats itself")]
        public void FormatReplacesPlaceholdersInArgumentOrder(string key, string[] arguments, string expected)
        {
            Assert.AreEqual(expected, Placeholders.Format(key, arguments));
        }

        [Test]
        public void FormatOfANullKeyOrNullArguments()
        {
            Assert.AreEqual("", Placeholders.Format(null, new[] { "A" }));
            Assert.AreEqual("{1} and {1}", Placeholders.Format("twice", null));
        }

        // ---- Invalid documents --------------------------------------------------------------
        [TestCase("[1, 2]", TestName = "a root array")]
        [TestCase("{\"version\":1,\"texts\":{}}", TestName = "no first header member")]
        [TestCase("{\"language\":\"en\",\"texts\":{}}", TestName = "no second header member")]
        [TestCase("{\"language\":\"en\",\"version\":1}", TestName = "no texts member")]
        [TestCase("{\"language\":\"en\",\"version\":1,\"texts\":[]}", TestName = "texts that are no object")]
        [TestCase("\"just a string\"", TestName = "a root string")]
        public void AnInvalidDocumentLogsOneLineWithTheNameAndTheWholeTextThenRaises(string text)
        {
            TextTable table = new TextTable();
            GameDataException error = Assert.Throws<GameDataException>(() => table.Parse(text, "fr.json"));
            string expected = "Text table 'fr.json' is not a valid text table: " + text +
                              " (the root must be an object with the members 'language', 'version' and 'texts'," +
                              " the last an object of texts)";
            Assert.AreEqual(expected, error.Message);
            CollectionAssert.AreEqual(new[] { "info " + expected }, lines);
            Assert.IsNull(table.texts);
        }

        [TestCase("", TestName = "an empty text")]
        [TestCase("null", TestName = "the literal null")]
        [TestCase("{\"language\":", TestName = "a cut document")]
        public void ADocumentThatDecodesToNothingLogsTheEmptyDocumentErrorFirst(string text)
        {
            Assert.Throws<GameDataException>(() => Read(text, "cut"));
            Assert.AreEqual(2, lines.Count);
            Assert.AreEqual("error Text table: the document is empty or not JSON", lines[0]);
            StringAssert.StartsWith("info Text table 'cut' is not a valid text table: " + text + " (", lines[1]);
        }

        [TestCase("5", "Single")]
        [TestCase("true", "Boolean")]
        [TestCase("{}", "Hashtable")]
        [TestCase("[\"x\"]", "ArrayList")]
        public void ATextThatIsNoStringRaisesTheTypeErrorAndLeavesNoTable(string value, string type)
        {
            TextTable table = new TextTable();
            GameDataException error = Assert.Throws<GameDataException>(
                () => table.Parse(Document("\"fine\":\"ok\",\"bad\":" + value), "typed"));
            Assert.AreEqual("Text table: the text of 'bad' is a " + type + ", not a string or null", error.Message);
            Assert.IsNull(table.texts);
            Assert.AreEqual("fine", table.Get("fine"));
        }

        [Test]
        public void AParseThatFailsKeepsTheTextsOfAnEarlierOne()
        {
            TextTable table = Read(Document("\"k\":\"kept\""));
            Assert.Throws<GameDataException>(() => table.Parse(Document("\"k\":5"), "later"));
            Assert.AreEqual("kept", table.Get("k"));
        }

        [Test]
        public void ConversionErrorsOfTheReaderPassThrough()
        {
            Assert.Throws<FormatException>(() => Read(Document("\"k\":\"\\uqqqq\"")));
            Assert.Throws<ArgumentOutOfRangeException>(() => Read(Document("\"k\":\"\\ud800\"")));
            Assert.Throws<OverflowException>(() => Read("{\"language\":\"en\",\"version\":1e39,\"texts\":{}}"));
        }

        // A header value that fails inside leaves the document valid but can
        // swallow texts: one warning names the table and where it happened.
        [Test]
        public void ANestedFailureIsReadButWarnedOnceWithTheNameAndPosition()
        {
            // The broken header object's own closing brace ends the root, so it comes last.
            string text = "{\"language\":\"en\",\"texts\":{\"k\":\"v\"},\"version\":{\"major\" 1}}";
            TextTable table = Read(text, "en.json");
            CollectionAssert.AreEqual(
                new[] { "warning Text table 'en.json': a nested value could not be read at position " +
                        (text.IndexOf("1}") + 1) + " and was taken as null; texts after it may be missing" },
                lines);
            Assert.AreEqual("v", table.Get("k"));

            // Inside the texts object the failure ends it early: "late" is lost.
            lines.Clear();
            TextTable lossy = Read(Document("\"early\":\"e\",\"inner\":{\"x\" 1},\"late\":\"l\""), "lossy");
            Assert.AreEqual(1, lines.Count);
            StringAssert.StartsWith("warning Text table 'lossy': a nested value could not be read at position", lines[0]);
            Assert.AreEqual("late", lossy.Get("late"));
        }

        // ---- Localization's static lookups ------------------------------------------------------
        [Test]
        public void BeforeAnyTableEveryLookupGivesTheNoTableText()
        {
            Localization.Install(null);
            Assert.AreEqual("[no text table]", Localization.Get("title.start"));
            Assert.AreEqual("[no text table]", Localization.Get(null));
            Assert.AreEqual("[no text table]", Localization.Get("results.objective1", "5"));
        }

        [Test]
        public void AnInstalledTableAnswersLookups()
        {
            Localization.Install(Read(Document("\"k\":\"v {1}\"")));
            Assert.AreEqual("v {1}", Localization.Get("k"));
            Assert.AreEqual("v 3", Localization.Get("k", "3"));
            Assert.AreEqual("absent", Localization.Get("absent"));
            Assert.AreEqual("[no text table]", Localization.Get(null), "a null key gives the no-table text");
            Assert.AreEqual("", Localization.Get(null, "3"), "with arguments a null key formats as empty");
        }

        [Test]
        public void TheStoredLanguageComesFromThePreferences()
        {
            GamePreferences.hasKey = key => key == "phoneLanguage";
            GamePreferences.getString = key => key == "phoneLanguage" ? "fr-CA" : "";
            Assert.AreEqual("fr-CA", Localization.StoredLanguage);
            GamePreferences.hasKey = key => false;
            GameDataException error = Assert.Throws<GameDataException>(() => { string unused = Localization.StoredLanguage; });
            Assert.AreEqual("Localization: the player preferences hold no language under 'phoneLanguage'", error.Message);
        }

        [TestCase("en", "Texts/en")]
        [TestCase("fr-CA", "Texts/fr-CA")]
        [TestCase("", "Texts/")]
        public void ATablesPathIsThePatternFilled(string language, string path)
        {
            Assert.AreEqual(path, Localization.TablePath(language));
        }
    }
}

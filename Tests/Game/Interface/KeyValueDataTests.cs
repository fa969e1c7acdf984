using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;

namespace GameTests.Interface
{
    // Values by name with their requested types, and the failure line of a
    // document that does not read.
    [TestFixture]
    public class KeyValueDataTests
    {
        List<string> lines;

        [SetUp]
        public void RecordTheLog()
        {
            lines = new List<string>();
            GameLog.info = message => lines.Add(message);
        }

        [TearDown]
        public void Restore()
        {
            GameLog.Restore();
        }

        const string Document = "{\"count\": 3, \"title\": \"Meadow\", \"on\": true, \"nothing\": null, \"list\": [1]}";

        [Test]
        public void ValuesComeBackInTheirReadTypesElseTheDefault()
        {
            KeyValueData data = new KeyValueData(Document);
            Assert.AreEqual(-1, data.Get("count", -1), "numbers are floats: an int request gives the default");
            Assert.AreEqual(3f, data.Get("count", -1f));
            Assert.AreEqual("Meadow", data.Get("title", "none"));
            Assert.AreEqual(true, data.Get("on", false));
            Assert.AreEqual(0f, data.Get("title", 0f), "a wrong type gives the default");
            Assert.AreEqual("none", data.Get("missing", "none"));
            Assert.AreEqual("none", data.Get(null, "none"));
            Assert.IsInstanceOf<ArrayList>(data.Get<object>("list", null));
            CollectionAssert.IsEmpty(lines);
        }

        [Test]
        public void AStoredNullIsNullForReferencesAndTheDefaultForValues()
        {
            KeyValueData data = new KeyValueData(Document);
            Assert.IsNull(data.Get("nothing", "fallback"));
            Assert.AreEqual(7, data.Get("nothing", 7));
            Assert.AreEqual(2.5f, data.Get("nothing", 2.5f));
        }

        [TestCase("[1, 2]", TestName = "a root array")]
        [TestCase("{\"a\":", TestName = "a cut document")]
        [TestCase("", TestName = "an empty text")]
        [TestCase("{\"a\": --1}", TestName = "a number the parser rejects")]
        [TestCase("{\"a\": \"\\ud800\"}", TestName = "a lone surrogate escape")]
        public void ADocumentThatDoesNotReadLogsItsWholeTextAndLeavesNoValues(string text)
        {
            KeyValueData data = new KeyValueData(text);
            Assert.AreEqual(0, data.values.Count);
            CollectionAssert.AreEqual(new[] { "Key-value data: the document could not be read: " + text }, lines);
        }

        [Test]
        public void AnEmptyStoreAnswersDefaults()
        {
            KeyValueData data = new KeyValueData();
            Assert.AreEqual(4, data.Get("any", 4));
        }

        [Test]
        public void AFileNameBecomesAPathUnderThePrefix()
        {
            Assert.AreEqual("Data/levels", KeyValueDataFile.PathFor("levels"));
        }
    }
}

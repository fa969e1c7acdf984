using System;
using System.Collections;
using System.Globalization;
using System.Threading;
using NUnit.Framework;

namespace GameTests.Interface
{
    // The reader's leniencies and failures as the document format has them,
    // the writer's forms, and the mends: surrogate pairs, the invariant
    // culture, round-trip numbers and the nesting limit.
    [TestFixture]
    public class JsonCodecTests
    {
        static Hashtable Table(object value)
        {
            Assert.IsInstanceOf<Hashtable>(value);
            return (Hashtable)value;
        }

        // ---- Reading ------------------------------------------------------------------------
        [TestCase("\uFEFF{\"a\":1}", TestName = "a leading BOM")]
        [TestCase("{,,\"a\":1,,}", TestName = "leading, repeated and trailing commas")]
        [TestCase("{\"a\":1,}", TestName = "a trailing comma")]
        [TestCase(" \t\r\n\uFEFF{ \"a\" : 1 \uFEFF}", TestName = "white space and BOMs between tokens")]
        public void LenientObjectsRead(string text)
        {
            Hashtable table = Table(JsonCodec.Decode(text));
            Assert.AreEqual(1, table.Count);
            Assert.AreEqual(1f, table["a"]);
            Assert.IsTrue(JsonCodec.LastDecodeSucceeded);
        }

        [Test]
        public void TheBomIsNoPlatformWhiteSpaceSoItIsSkippedApart()
        {
            Assert.IsFalse(char.IsWhiteSpace('\uFEFF'));
            Assert.AreEqual("x", JsonCodec.Decode("\uFEFF\uFEFF\"x\""));
        }

        [Test]
        public void ArraysSkipCommasToo()
        {
            ArrayList list = (ArrayList)JsonCodec.Decode("[,1,,2,]");
            CollectionAssert.AreEqual(new object[] { 1f, 2f }, list);
        }

        [Test]
        public void ADuplicateNameTakesTheLaterValue()
        {
            Hashtable table = Table(JsonCodec.Decode("{\"a\":1,\"a\":2}"));
            Assert.AreEqual(1, table.Count);
            Assert.AreEqual(2f, table["a"]);
        }

        [Test]
        public void AFailedInnerObjectIsNullAndItsBraceEndsTheOuterOne()
        {
            Hashtable table = Table(JsonCodec.Decode("{\"a\":{\"b\" 1},\"c\":2}"));
            Assert.AreEqual(1, table.Count);
            Assert.IsTrue(table.ContainsKey("a"));
            Assert.IsNull(table["a"]);
            Assert.IsTrue(JsonCodec.LastDecodeSucceeded);
            Assert.AreEqual(-1, JsonCodec.ErrorPosition);
            // Kept for callers that must not lose content silently: where the inner read stopped.
            Assert.AreEqual(11, JsonCodec.NestedErrorPosition);
        }

        [Test]
        public void AFailedElementIsNullAndTheArrayGoesOn()
        {
            // The inner object's read consumes the 2 and stops; no comma is
            // needed between elements.
            ArrayList list = (ArrayList)JsonCodec.Decode("[{\"b\" 2, 3 4]");
            Assert.IsNotNull(list);
            Assert.AreEqual(new object[] { null, 3f, 4f }, list.ToArray());
            Assert.IsTrue(JsonCodec.LastDecodeSucceeded);
            Assert.AreEqual(7, JsonCodec.NestedErrorPosition);
        }

        [Test]
        public void ACleanDocumentHasNoNestedFailure()
        {
            JsonCodec.Decode("{\"a\":{\"b\" 1}}");
            Assert.GreaterOrEqual(JsonCodec.NestedErrorPosition, 0);
            JsonCodec.Decode("{\"a\":{\"b\":1}}");
            Assert.AreEqual(-1, JsonCodec.NestedErrorPosition);
        }

        [TestCase("true", true)]
        [TestCase("trueblue", true)]
        [TestCase("true, false", true)]
        [TestCase("falsely", false)]
        [TestCase("  false", false)]
        public void KeywordsMatchOnTheirLettersAndTheRestIsIgnored(string text, bool expected)
        {
            Assert.AreEqual(expected, JsonCodec.Decode(text));
            Assert.IsTrue(JsonCodec.LastDecodeSucceeded);
        }

        [Test]
        public void TheLiteralNullIsAFailedDecode()
        {
            Assert.IsNull(JsonCodec.Decode("null"));
            Assert.IsFalse(JsonCodec.LastDecodeSucceeded);
            Assert.AreEqual(4, JsonCodec.ErrorPosition);
        }

        [TestCase("", 0)]
        [TestCase("True", 0)]
        [TestCase("  }", 0)]
        [TestCase("{\"a\" 1}", 6)]
        [TestCase("{\"a\":1", 6)]
        [TestCase("[1, 2", 5)]
        [TestCase("+1", 0)]
        [TestCase(".5", 0)]
        public void FailuresStopWhereReadingStopped(string text, int position)
        {
            Assert.IsNull(JsonCodec.Decode(text));
            Assert.IsFalse(JsonCodec.LastDecodeSucceeded);
            Assert.AreEqual(position, JsonCodec.ErrorPosition);
        }

        [Test]
        public void AnUnclosedStringFailsAtTheTextsLength()
        {
            string text = "\"abc\\\"def";
            Assert.IsNull(JsonCodec.Decode(text));
            Assert.IsFalse(JsonCodec.LastDecodeSucceeded);
            Assert.AreEqual(text.Length, JsonCodec.ErrorPosition);
        }

        [Test]
        public void TheErrorLineCountsLineFeedsOncePerPass()
        {
            // The line feed before the colon is passed by the array's peek
            // and again by the value's; the one inside the string is no
            // white space between tokens.
            Assert.IsNull(JsonCodec.Decode("[\"a\nb\",\n:]"));
            Assert.AreEqual(2, JsonCodec.ErrorLine);
            Assert.IsNotNull(JsonCodec.Decode("[\n1]"));
            Assert.AreEqual(2, JsonCodec.ErrorLine, "a successful decode keeps the last failure's line");
        }

        [Test]
        public void ANullTextGivesNullAndKeepsTheErrorFields()
        {
            JsonCodec.Decode("}");
            Assert.IsNull(JsonCodec.Decode(null));
            Assert.AreEqual(0, JsonCodec.ErrorPosition);
            Assert.AreEqual("", JsonCodec.ErrorContext);
        }

        [Test]
        public void TheErrorContextIsUpTo45CharactersOnEachSide()
        {
            string thirty = "[1,2,3,4,5,6,7,8,9,1,2,3,4,5,";
            thirty = thirty + "}";
            Assert.AreEqual(30, thirty.Length);
            JsonCodec.Decode(thirty);
            Assert.AreEqual(29, JsonCodec.ErrorPosition);
            Assert.AreEqual(thirty, JsonCodec.ErrorContext);

            string longText = "[" + new string(',', 100) + "}" + new string(' ', 100);
            JsonCodec.Decode(longText);
            Assert.AreEqual(101, JsonCodec.ErrorPosition);
            Assert.AreEqual(longText.Substring(56, 91), JsonCodec.ErrorContext);
            JsonCodec.Decode("1");
            Assert.AreEqual("", JsonCodec.ErrorContext);
        }

        [Test]
        public void AnErrorAtPosition10OfA30CharacterTextShowsTheWholeText()
        {
            string text = "[1,2,3,4,5}" + new string(' ', 19);
            Assert.AreEqual(30, text.Length);
            JsonCodec.Decode(text);
            Assert.AreEqual(10, JsonCodec.ErrorPosition);
            Assert.AreEqual(text, JsonCodec.ErrorContext);
        }

        // ---- Strings ------------------------------------------------------------------------
        [TestCase("\"a\\xb\"", "ab", TestName = "an unlisted escape is dropped")]
        [TestCase("\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\/\b\f\n\r\t", TestName = "the listed escapes")]
        [TestCase("\"\\u00e9\\u00C9\"", "\u00e9\u00c9", TestName = "hex in either case")]
        [TestCase("\"\\u 4f \"", "O", TestName = "white space inside the four hex characters")]
        [TestCase("\"line\nbreak\u0001\"", "line\nbreak\u0001", TestName = "raw control characters stay")]
        [TestCase("\"\\ud83d\\ude00\"", "\U0001F600", TestName = "a surrogate pair's escapes read as the pair")]
        [TestCase("\"\ud83d\ude00\"", "\U0001F600", TestName = "a raw pair stays")]
        public void StringsRead(string text, string expected)
        {
            Assert.AreEqual(expected, JsonCodec.Decode(text));
        }

        [TestCase("\"ab\\", TestName = "a backslash at the end")]
        [TestCase("\"\\u12", TestName = "a short \\u escape")]
        [TestCase("\"\\u12\"", TestName = "a \\u escape cut by the quote")]
        public void StringsThatEndTooEarlyFail(string text)
        {
            Assert.IsNull(JsonCodec.Decode(text));
            Assert.IsFalse(JsonCodec.LastDecodeSucceeded);
        }

        [TestCase("\"\\ud800\"", TestName = "a lone high half")]
        [TestCase("\"\\ude00\"", TestName = "a lone low half")]
        [TestCase("\"\\ud800\\u0041\"", TestName = "a high half before a plain escape")]
        [TestCase("\"\\ud83d\\ud83d\"", TestName = "two high halves")]
        [TestCase("\"\\ud83dx\\ude00\"", TestName = "a pair's escapes apart")]
        public void AnUnpairedSurrogateEscapeRaises(string text)
        {
            Assert.Throws<ArgumentOutOfRangeException>(() => JsonCodec.Decode(text));
        }

        [Test]
        public void ABadHexEscapeRaisesAndKeepsTheErrorFields()
        {
            JsonCodec.Decode("]");
            Assert.Throws<FormatException>(() => JsonCodec.Decode("\"\\uzz00\""));
            Assert.AreEqual(0, JsonCodec.ErrorPosition);
            Assert.IsFalse(JsonCodec.LastDecodeSucceeded);
        }

        [Test]
        public void NamesLackingTheirQuoteLoseTheirFirstCharacter()
        {
            Hashtable table = Table(JsonCodec.Decode("{7key\":1}"));
            Assert.AreEqual(1f, table["key"]);
        }

        // ---- Numbers ------------------------------------------------------------------------
        [TestCase("1.5", 1.5f)]
        [TestCase("-0.25e2", -25f)]
        [TestCase("3E+2", 300f)]
        [TestCase("007", 7f)]
        [TestCase("1e-50", 0f)]
        public void NumbersAreSingles(string text, float expected)
        {
            object value = JsonCodec.Decode(text);
            Assert.IsInstanceOf<float>(value);
            Assert.AreEqual(expected, (float)value);
        }

        [TestCase("--1", typeof(FormatException))]
        [TestCase("1-2", typeof(FormatException))]
        [TestCase("-", typeof(FormatException))]
        [TestCase("1e39", typeof(OverflowException))]
        [TestCase("[1, 2, 1e39]", typeof(OverflowException))]
        public void NumbersTheParserRejectsRaise(string text, Type error)
        {
            Assert.Throws(error, () => JsonCodec.Decode(text));
        }

        [Test]
        public void NumbersReadAndWriteInTheInvariantCultureWhateverTheThreadsCulture()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                Assert.AreEqual(1.5f, JsonCodec.Decode("1.5"));
                Assert.AreEqual("[1.5, 1000]", JsonCodec.Encode(new ArrayList { 1.5f, 1000.0 }));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        // ---- Writing ------------------------------------------------------------------------
        [Test]
        public void AnArrayWritesInOrderWithNullAsTheKeyword()
        {
            Assert.AreEqual("[1, null, \"x\"]", JsonCodec.Encode(new ArrayList { 1f, null, "x" }));
        }

        [Test]
        public void StringsEscapeAllButPrintableAscii()
        {
            Assert.AreEqual("\"caf\\u00e9 a/b \\\"q\\\" \\\\ \\b\\f\\n\\r\\t \\u0001\\u007f\"",
                            JsonCodec.Encode("caf\u00e9 a/b \"q\" \\ \b\f\n\r\t \u0001\u007f"));
        }

        [Test]
        public void APairBeyondTheBasicPlaneWritesAndReadsBackUnchanged()
        {
            string text = "\"\\ud83d\\ude00\"";
            object value = JsonCodec.Decode(text);
            Assert.AreEqual("\U0001F600", value);
            Assert.AreEqual(text, JsonCodec.Encode(value));
        }

        [TestCase(16777216f, "16777216")]
        [TestCase(0.1f, "0.1")]
        [TestCase(-3.40282347E+38f, "-3.40282347E+38")]
        [TestCase(1.401298E-45f, "1.401298E-45")]
        public void NumbersWriteInTheirRoundTripForm(float number, string expected)
        {
            string text = JsonCodec.Encode(number);
            Assert.AreEqual(expected, text);
            Assert.AreEqual(number, JsonCodec.Decode(text));
        }

        [Test]
        public void OtherNumberTypesWriteAsSingles()
        {
            Assert.AreEqual("[3, 0.5, 7, true, false]", JsonCodec.Encode(new ArrayList { 3, 0.5, 7L, true, false }));
        }

        [Test]
        public void AnObjectWritesItsEntries()
        {
            Hashtable inner = new Hashtable { { "b", new ArrayList() } };
            string text = JsonCodec.Encode(new Hashtable { { "a", inner } });
            Assert.AreEqual("{\"a\":{\"b\":[]}}", text);
            Hashtable two = Table(JsonCodec.Decode(JsonCodec.Encode(new Hashtable { { "x", 1f }, { "y", "z" } })));
            Assert.AreEqual(1f, two["x"]);
            Assert.AreEqual("z", two["y"]);
        }

        [Test]
        public void AValueThatCannotBeWrittenFailsTheWholeEncoding()
        {
            Assert.IsNull(JsonCodec.Encode(new ArrayList { 1f, new object() }));
            Assert.IsNull(JsonCodec.Encode(new Hashtable { { "a", new Hashtable { { "b", DateTime.Now } } } }));
            Assert.IsNull(JsonCodec.Encode(new int[] { 1 }));
        }

        [Test]
        public void IsNumberReadsTheTextForm()
        {
            Assert.IsTrue(JsonCodec.IsNumber(2.5f));
            Assert.IsTrue(JsonCodec.IsNumber(12));
            Assert.IsFalse(JsonCodec.IsNumber(true));
            Assert.IsFalse(JsonCodec.IsNumber(new object()));
        }

        // ---- Nesting ------------------------------------------------------------------------
        [Test]
        public void NestingUpTo512Reads()
        {
            string text = new string('[', JsonCodec.MaxDepth) + new string(']', JsonCodec.MaxDepth);
            object value = JsonCodec.Decode(text);
            Assert.IsNotNull(value);
            Assert.IsTrue(JsonCodec.LastDecodeSucceeded);
            Assert.AreEqual(text, JsonCodec.Encode(value));
        }

        [TestCase("[", TestName = "arrays")]
        [TestCase("{\"a\":", TestName = "objects")]
        public void NestingPast512FailsTheDecodeAtThatBracket(string opening)
        {
            string prefix = "";
            for (int i = 0; i < JsonCodec.MaxDepth; ++i)
                prefix += opening;
            string text = prefix + " [1]" + new string(']', 100000);
            Assert.IsNull(JsonCodec.Decode(text));
            Assert.IsFalse(JsonCodec.LastDecodeSucceeded);
            Assert.AreEqual(prefix.Length + 1, JsonCodec.ErrorPosition);
        }

        [Test]
        public void AHundredThousandBracketsFailInsteadOfOverflowingTheStack()
        {
            Assert.IsNull(JsonCodec.Decode(new string('[', 100000)));
            Assert.AreEqual(JsonCodec.MaxDepth, JsonCodec.ErrorPosition);
            Assert.IsNull(JsonCodec.Decode(new string('{', 100000)));
            Assert.IsFalse(JsonCodec.LastDecodeSucceeded);
            // The next decode starts from the top again.
            Assert.IsInstanceOf<ArrayList>(Table(JsonCodec.Decode("{\"a\":[[1]]}"))["a"]);
            Assert.IsTrue(JsonCodec.LastDecodeSucceeded);
        }

        [Test]
        public void AListThatHoldsItselfFailsTheEncoding()
        {
            ArrayList list = new ArrayList();
            list.Add(list);
            Assert.IsNull(JsonCodec.Encode(list));
        }
    }
}

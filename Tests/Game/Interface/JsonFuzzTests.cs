using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using NUnit.Framework;

namespace GameTests.Interface
{
    // A fixed-seed fuzz loop: 10^5 mutations of the shipped text tables and
    // of strings made of tokens (deep brackets among them) fed to Decode and
    // to TextTable.Parse. Only the parser's FormatException,
    // OverflowException, ArgumentOutOfRangeException and the table's own
    // GameDataException may come out; anything else (a null reference, an
    // index out of range, a stack overflow) fails the run with its input.
    [TestFixture]
    public class JsonFuzzTests
    {
        const int Inputs = 100000;
        const int Seed = 98;

        static readonly string[] Tokens = {
            "{", "}", "[", "]", ",", ":", "\"", "\"key\"", "\"texts\"", "\"language\"", "\"version\"", "1", "-",
            "+", ".", "e", "E", "1e39", "--1", "true", "fals", "null", "nul", "\\", "\\u", "\\ud83d", "\\ude00",
            "\\u00e9", "\\x", " ", "\n", "\uFEFF", "\ud800", "{1}", "\u00e9", new string('[', 600), new string('{', 600),
        };

        static List<string> ShippedTables()
        {
            string folder = Environment.GetEnvironmentVariable("OVANA_GAME_TEXTS_FOLDER");
            Assert.IsNotNull(folder, "OVANA_GAME_TEXTS_FOLDER names the shipped text tables' folder");
            List<string> tables = new List<string>();
            foreach (string path in Directory.GetFiles(folder, "*.json"))
                tables.Add(File.ReadAllText(path, Encoding.UTF8));
            Assert.IsNotEmpty(tables);
            return tables;
        }

        static string Mutate(string text, Random random)
        {
            StringBuilder builder = new StringBuilder(text);
            int edits = 1 + random.Next(8);
            for (int i = 0; i < edits; ++i)
            {
                int at = builder.Length == 0 ? 0 : random.Next(builder.Length);
                switch (random.Next(5))
                {
                    case 0:
                        if (builder.Length > 0)
                            builder.Remove(at, Math.Min(builder.Length - at, 1 + random.Next(16)));
                        break;
                    case 1:
                        builder.Insert(at, Tokens[random.Next(Tokens.Length)]);
                        break;
                    case 2:
                        if (builder.Length > 0)
                            builder[at] = (char)random.Next(0x80);
                        break;
                    case 3:
                        builder.Length = at;
                        break;
                    default:
                        if (builder.Length > 0)
                            builder.Insert(at, builder.ToString(at, Math.Min(builder.Length - at, random.Next(64))));
                        break;
                }
            }
            return builder.ToString();
        }

        static string TokenString(Random random)
        {
            StringBuilder builder = new StringBuilder();
            int count = random.Next(40);
            for (int i = 0; i < count; ++i)
                builder.Append(Tokens[random.Next(Tokens.Length)]);
            return builder.ToString();
        }

        static bool Allowed(Exception e)
        {
            return e is FormatException || e is OverflowException || e is ArgumentOutOfRangeException ||
                   e is GameDataException;
        }

        [Test]
        public void MutatedTablesAndTokenStringsRaiseOnlyTheReadersErrors()
        {
            GameLog.info = message => { };
            GameLog.warning = message => { };
            GameLog.error = message => { };
            try
            {
                List<string> tables = ShippedTables();
                Random random = new Random(Seed);
                int decoded = 0, parsed = 0;
                for (int i = 0; i < Inputs; ++i)
                {
                    string input = i % 2 == 0 ? Mutate(tables[random.Next(tables.Count)], random) : TokenString(random);
                    try
                    {
                        if (JsonCodec.Decode(input) != null)
                            ++decoded;
                        JsonCodec.Encode(JsonCodec.Decode(input));
                        new TextTable().Parse(input, "fuzz");
                        ++parsed;
                    }
                    catch (Exception e)
                    {
                        if (!Allowed(e))
                            Assert.Fail("input " + i + " raised " + e + "\ninput: " + input);
                    }
                }
                // The loop reached both the accepted and the refused paths.
                Assert.Greater(decoded, Inputs / 20);
                Assert.Greater(parsed, Inputs / 100);
            }
            finally
            {
                GameLog.Restore();
            }
        }
    }
}

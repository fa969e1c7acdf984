using System;
using System.Collections.Generic;
using OvanaEngine;

// Script-side callers of the font's members: each returns what a script would see.
namespace OvanaTests
{
    public static class FontCases
    {
        static string Describe(Exception e)
        {
            return e.GetType().FullName + "|" + e.Message;
        }

        public static string CharacterInfoBeforeAndAfterARequest(Font font)
        {
            CharacterInfo info;
            bool before = font.GetCharacterInfo('A', out info, 16);
            font.RequestCharactersInTexture("A", 16);
            bool after = font.GetCharacterInfo('A', out info, 16);
            return before + " " + after + " " + info.index + " " + info.size + " " + (info.width > 0) + " " +
                   (info.uv.width > 0);
        }

        public static string NamesRoundTrip(Font font)
        {
            font.fontNames = new string[] { "DejaVu Sans", "Other" };
            return string.Join(",", font.fontNames);
        }

        public static string RecordsRoundTrip(Font font)
        {
            CharacterInfo record = new CharacterInfo();
            record.index = 'Q';
            record.width = 7;
            record.flipped = true;
            font.characterInfo = new CharacterInfo[] { record };
            CharacterInfo[] back = font.characterInfo;
            string text = back.Length + " " + back[0].index + " " + back[0].width + " " + back[0].flipped;
            font.characterInfo = new CharacterInfo[0];
            return text + " " + font.characterInfo.Length;
        }

        // Two callbacks, then a request too large for the texture; one removed, then another.
        public static string CallbacksRunOnceEachInOrder(Font font)
        {
            List<string> calls = new List<string>();
            Font.FontTextureRebuildCallback first = () => calls.Add("first");
            Font.FontTextureRebuildCallback second = () => calls.Add("second");
            font.textureRebuildCallback += first;
            font.textureRebuildCallback += second;
            font.RequestCharactersInTexture("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 90);
            calls.Add("|");
            font.textureRebuildCallback -= first;
            font.RequestCharactersInTexture("abcdefghijklmnopqrstuvwxyz0123456789", 150);
            font.textureRebuildCallback -= second;
            return string.Join(" ", calls.ToArray());
        }

        public static string NullFont()
        {
            try
            {
                Font font = null;
                font.HasCharacter('a');
                return "no exception";
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }
    }
}

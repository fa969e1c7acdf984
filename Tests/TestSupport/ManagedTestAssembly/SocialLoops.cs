using System;
using OvanaEngine.SocialPlatforms;
using OvanaEngine.SocialPlatforms.GameCenter;

// Benchmark loops of the social platform: records converted to scores, and
// the same scores made from managed values alone.
namespace OvanaTests
{
    public static class SocialLoops
    {
        static Score[] s_Last;
        static string[] s_Players;
        static string[] s_Formatted;

        public static void Convert(GcScoreData[] records)
        {
            Score[] scores = new Score[records.Length];
            for (int i = 0; i < records.Length; ++i)
                scores[i] = records[i].ToScore();
            s_Last = scores;
        }

        public static void Prepare(int count)
        {
            s_Players = new string[count];
            s_Formatted = new string[count];
            for (int i = 0; i < count; ++i)
            {
                s_Players[i] = "player-" + i;
                s_Formatted[i] = i + " points";
            }
        }

        // The floor: as many scores made from values already in managed memory.
        public static void MakeDirect(int count)
        {
            DateTime epoch = new DateTime(1970, 1, 1, 0, 0, 0, 0);
            Score[] scores = new Score[count];
            for (int i = 0; i < count; ++i)
                scores[i] = new Score("board", i, s_Players[i], epoch.AddSeconds((double)i), s_Formatted[i], i + 1);
            s_Last = scores;
        }
    }
}

using System;
using OvanaEngine.SocialPlatforms.GameCenter;

namespace OvanaEngine.SocialPlatforms
{
    // The scripts' door to the platform's social service: every request goes
    // to the one active platform, made on first use.
    public static class Social
    {
        static ISocialPlatform s_Active;

        public static ISocialPlatform Active
        {
            get
            {
                if (s_Active == null)
                    s_Active = new GameCenterPlatform();
                return s_Active;
            }
        }

        public static ILocalUser localUser
        {
            get { return Active.localUser; }
        }

        public static void ReportScore(long score, string board, Action<bool> callback)
        {
            Active.ReportScore(score, board, callback);
        }

        public static void ShowLeaderboardUI()
        {
            Active.ShowLeaderboardUI();
        }
    }
}

using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text;
using OvanaEngine;
using OvanaEngine.SocialPlatforms;
using OvanaEngine.SocialPlatforms.GameCenter;

// Script-side callers of the social platform: each returns what a script
// would see as one line of text, so the native tests compare it whole.
namespace OvanaTests
{
    public static class SocialCases
    {
        const BindingFlags AnyStatic = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static;
        const BindingFlags AnyInstance = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;

        static object Slot(string name)
        {
            return typeof(GameCenterPlatform).GetField(name, AnyStatic).GetValue(null);
        }

        static void SetSlot(string name, object value)
        {
            typeof(GameCenterPlatform).GetField(name, AnyStatic).SetValue(null, value);
        }

        static string Describe(Exception e)
        {
            if (e is TargetInvocationException && e.InnerException != null)
                e = e.InnerException;
            return e.GetType().Name;
        }

        // The platform's slots back to their first state, between tests.
        public static void Reset()
        {
            foreach (FieldInfo field in typeof(GameCenterPlatform).GetFields(AnyStatic))
                if (!field.IsLiteral && typeof(Delegate).IsAssignableFrom(field.FieldType))
                    field.SetValue(null, null);
            SetSlot("m_LocalUser", null);
            SetSlot("s_friends", new UserProfile[0]);
            SetSlot("s_users", new UserProfile[0]);
            SetSlot("s_adCache", new AchievementDescription[0]);
            ((List<GcLeaderboard>)Slot("m_GcBoards")).Clear();
            s_Results.Clear();
        }

        // What the callbacks of a case received, in order.
        static readonly List<string> s_Results = new List<string>();

        public static string Results()
        {
            return string.Join(";", s_Results.ToArray());
        }

        // ---- The local user
        public static string LocalUserTwice()
        {
            ILocalUser first = Social.localUser;
            ILocalUser second = Social.localUser;
            return "same " + ReferenceEquals(first, second) + ", " + first.userName + ", " + first.id + ", authenticated " +
                   first.authenticated + ", friend " + first.isFriend + ", state " + first.state;
        }

        public static void Authenticate()
        {
            Social.localUser.Authenticate(ok => s_Results.Add("authenticated " + ok + " " + Social.localUser.userName + " " +
                                                              Social.localUser.id));
        }

        public static void ReportScore(long score)
        {
            Social.ReportScore(score, "board", ok => s_Results.Add("score " + ok));
        }

        public static void ReportProgress(string id, double progress)
        {
            Social.Active.ReportProgress(id, progress, ok => s_Results.Add("progress " + ok));
        }

        public static void LoadFriends()
        {
            Social.Active.LoadFriends(Social.localUser, ok => s_Results.Add("friends " + ok + " " +
                                                                             ((LocalUser)Social.localUser).friends.Length));
        }

        public static void LoadAchievementsTwice()
        {
            Social.Active.LoadAchievements(a => s_Results.Add("first " + a.Length));
            Social.Active.LoadAchievements(a => s_Results.Add("second " + a.Length));
        }

        public static string UserImageTwice()
        {
            Texture2D first = GameCenterPlatform.Internal_UserImage();
            Texture2D second = GameCenterPlatform.Internal_UserImage();
            if (first == null || second == null)
                return "null";
            return first.width + "x" + first.height + ", new each time " + (first != second);
        }

        // ---- Entry points called as the native side calls them
        static GcUserProfileData Profile(string id, int friendFlag)
        {
            GcUserProfileData data = new GcUserProfileData();
            data.m_UserName = "name " + id;
            data.m_UserID = id;
            data.m_IsFriend = friendFlag;
            return data;
        }

        static string Ids(UserProfile[] profiles)
        {
            StringBuilder text = new StringBuilder();
            foreach (UserProfile profile in profiles)
                text.Append(profile == null ? "null" : profile.id).Append(' ');
            return text.ToString().TrimEnd();
        }

        public static string ClearFriendsKeepsTheSameSize()
        {
            ILocalUser user = Social.localUser;
            GameCenterPlatform.ClearFriends(3);
            for (int i = 0; i < 3; ++i)
                GameCenterPlatform.SetFriends(Profile("f" + i, 1), i);
            UserProfile[] before = (UserProfile[])Slot("s_friends");
            GameCenterPlatform.ClearFriends(3);
            string kept = "kept " + ReferenceEquals(before, Slot("s_friends")) + " " + Ids((UserProfile[])Slot("s_friends"));
            GameCenterPlatform.SetFriends(Profile("g1", 1), 1);
            GameCenterPlatform.TriggerFriendsCallbackWrapper(1);
            GameCenterPlatform.ClearFriends(2);
            return kept + ", then " + Ids((UserProfile[])((LocalUser)user).friends) + ", resized " +
                   Ids((UserProfile[])Slot("s_friends"));
        }

        public static string SetUserOutsideTheList()
        {
            GameCenterPlatform.ClearUsers(2);
            GameCenterPlatform.SetUser(Profile("u0", 1), 0);
            GameCenterPlatform.SetUser(Profile("bad", 1), -1);
            GameCenterPlatform.SetUser(Profile("bad", 1), 2);
            GameCenterPlatform.SetUserImage(null, 5);
            return Ids((UserProfile[])Slot("s_users"));
        }

        // The users list as the native side left it: ids, names and whether each has an image.
        public static string UsersList()
        {
            StringBuilder text = new StringBuilder();
            foreach (UserProfile user in (UserProfile[])Slot("s_users"))
                text.Append(user == null ? "null" : user.id + "/" + user.userName + "/" + (user.image != null ? 76 == user.image.width : false))
                    .Append(' ');
            return text.ToString().TrimEnd();
        }

        public static string AchievementDescriptionsOutsideTheCache()
        {
            GameCenterPlatform.ClearAchievementDescriptions(1);
            GameCenterPlatform.SetAchievementDescriptionImage(null, 1);
            try
            {
                GameCenterPlatform.SetAchievementDescription(new GcAchievementDescriptionData(), 1);
                return "no exception";
            }
            catch (Exception e)
            {
                return Describe(e);
            }
        }

        // ---- Records
        public static string Records()
        {
            GcScoreData low = new GcScoreData();
            low.m_ValueLow = unchecked((int)0xFFFFFFFF);
            GcScoreData both = low;
            both.m_ValueHigh = unchecked((int)0xFFFFFFFF);
            GcScoreData high = new GcScoreData();
            high.m_ValueHigh = 1;
            GcAchievementData achievement = new GcAchievementData();
            achievement.m_Identifier = "a";
            achievement.m_Completed = 2;
            Leaderboard board = new Leaderboard();
            return "flag2 " + Profile("x", 2).ToUserProfile().isFriend + ", flag1 " + Profile("x", 1).ToUserProfile().isFriend +
                   ", low " + low.ToScore().value + ", both " + both.ToScore().value + ", high " + high.ToScore().value +
                   ", date0 " + achievement.ToAchievement().lastReportedDate.ToString("yyyy-MM-dd HH:mm:ss") +
                   ", completed " + achievement.ToAchievement().completed + ", board " + board.range.from + "-" +
                   board.range.count + " " + (int)board.userScope + " " + (int)board.timeScope + " " + board.loading +
                   ", score rank " + new Score("b", 3).rank;
        }

        public static string SetScoresWithoutABoard()
        {
            GcLeaderboard orphan = new GcLeaderboard(null);
            // A conversion would throw on the null array: nothing converts.
            orphan.SetScores(null);
            orphan.SetTitle("t");
            GC.SuppressFinalize(orphan);
            return "nothing";
        }

        // ---- Leaderboards
        static Leaderboard s_Board;
        static GcLeaderboard s_Record;

        public static void NewRecord()
        {
            s_Board = new Leaderboard();
            s_Record = new GcLeaderboard(s_Board);
        }

        public static void RecordLoad()
        {
            s_Record.Internal_LoadScores("board", 1, 10, 0, 2);
        }

        public static void RecordLoadWithUsers()
        {
            s_Record.Internal_LoadScoresWithUsers("board", 1, new string[] {"p1", "p2"});
        }

        public static string RecordDispose()
        {
            s_Record.Dispose();
            IntPtr handle = (IntPtr)typeof(GcLeaderboard).GetField("m_InternalLeaderboard", AnyInstance).GetValue(s_Record);
            return "handle " + handle.ToInt64();
        }

        public static void LoadBoard()
        {
            Social.Active.LoadScores(s_Board, ok => s_Results.Add("board " + ok + " " + s_Board.scores.Length + " " +
                                                                   s_Board.title + " " + s_Board.maxRange + " " +
                                                                   s_Board.localUserScore.value));
        }

        public static string GetLoading(bool sameBoard)
        {
            return Social.Active.GetLoading(sameBoard ? s_Board : new Leaderboard()).ToString();
        }

        // Every score the native side filled, whole.
        public static string BoardScores()
        {
            StringBuilder text = new StringBuilder();
            foreach (IScore score in s_Board.scores)
            {
                Score full = (Score)score;
                text.Append(full.rank).Append(':').Append(full.value).Append(':').Append(full.userID).Append(':')
                    .Append(full.formattedValue).Append(':').Append(full.leaderboardID).Append(' ');
            }
            return text.ToString().TrimEnd();
        }

        // Leaderboards whose only reference is dropped: their finaliser disposes them.
        public static void DropLoadedBoards(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                GcLeaderboard dropped = new GcLeaderboard(new Leaderboard());
                dropped.Internal_LoadScores("board", 1, 10, 0, 2);
            }
        }

        public static void CollectAndFinalise()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
        }

        // ---- Every binding with nulls: the result or the exception's name, one per call
        public static string NullArguments()
        {
            List<string> results = new List<string>();
            Func<object>[] calls = {
                () => { GameCenterPlatform.Internal_LoadUsers(null); return "ok"; },
                () => { GameCenterPlatform.Internal_ReportProgress(null, 1.0); return "ok"; },
                () => { GameCenterPlatform.Internal_ReportScore(1, null); return "ok"; },
                () => { GameCenterPlatform.Internal_LoadScores(null); return "ok"; },
                () => { GameCenterPlatform.Internal_ShowSpecificLeaderboardUI(null, 7); return "ok"; },
                () => { GameCenterPlatform.Internal_LoadUsers(new string[] {null, "x"}); return "ok"; },
                () => { new GcLeaderboard(null).Internal_LoadScores(null, -5, -1, 9, 9); return "ok"; },
                () => { new GcLeaderboard(null).Internal_LoadScoresWithUsers(null, 0, null); return "ok"; },
                () => { new GcLeaderboard(null).Internal_LoadScoresWithUsers("b", 0, new string[] {null}); return "ok"; },
                () => new GcLeaderboard(null).Loading(),
                () => { new GcLeaderboard(null).Dispose(); return "ok"; },
                () => { ((GcLeaderboard)null).Dispose(); return "ok"; },
                () => ((GcLeaderboard)null).Loading(),
                () => { ((GcLeaderboard)null).Internal_LoadScores("b", 1, 1, 0, 0); return "ok"; },
                () => { Social.Active.LoadScores((ILeaderboard)null, ok => { }); return "ok"; },
                () => Social.Active.GetLoading(null),
                () => { Social.ReportScore(1, null, null); return "ok"; },
                () => { Social.Active.LoadUsers(null, null); return "ok"; },
                () => { GameCenterPlatform.AchievementCallbackWrapper(null); return "ok"; },
                () => { GameCenterPlatform.ScoreLoaderCallbackWrapper(null); return "ok"; },
            };
            foreach (Func<object> call in calls)
            {
                try
                {
                    object value = call();
                    results.Add(value == null ? "null" : value.ToString());
                }
                catch (Exception e)
                {
                    results.Add(Describe(e));
                }
            }
            return string.Join(",", results.ToArray());
        }
    }
}

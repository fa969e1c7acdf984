using System;

namespace OvanaEngine.SocialPlatforms
{
    // A leaderboard query and, once loaded, its scores.
    public class Leaderboard : ILeaderboard
    {
        internal const string DefaultID = "Invalid";

        IScore m_LocalUserScore;
        IScore[] m_Scores;
        string m_Title;
        string[] m_UserIDs;
        string m_ID;
        bool m_Loading;
        uint m_MaxRange;
        UserScope m_UserScope;
        Range m_Range;
        TimeScope m_TimeScope;

        public Leaderboard()
        {
            m_ID = DefaultID;
            m_Title = DefaultID;
            m_Range = new Range(1, 10);
            m_UserScope = UserScope.Global;
            m_TimeScope = TimeScope.AllTime;
            m_Loading = false;
            m_MaxRange = 0;
            m_Scores = new Score[0];
            m_UserIDs = new string[0];
            m_LocalUserScore = new Score(DefaultID, 0);
        }

        public string id
        {
            get { return m_ID; }
            set { m_ID = value; }
        }

        public UserScope userScope
        {
            get { return m_UserScope; }
            set { m_UserScope = value; }
        }

        public Range range
        {
            get { return m_Range; }
            set { m_Range = value; }
        }

        public TimeScope timeScope
        {
            get { return m_TimeScope; }
            set { m_TimeScope = value; }
        }

        public bool loading
        {
            get { return m_Loading; }
        }

        public IScore localUserScore
        {
            get { return m_LocalUserScore; }
        }

        public uint maxRange
        {
            get { return m_MaxRange; }
        }

        public IScore[] scores
        {
            get { return m_Scores; }
        }

        public string title
        {
            get { return m_Title; }
        }

        public void SetLocalUserScore(IScore score)
        {
            m_LocalUserScore = score;
        }

        public void SetMaxRange(uint maxRange)
        {
            m_MaxRange = maxRange;
        }

        public void SetScores(IScore[] scores)
        {
            m_Scores = scores;
        }

        public void SetTitle(string title)
        {
            m_Title = title;
        }

        public string[] GetUserFilter()
        {
            return m_UserIDs;
        }

        public override string ToString()
        {
            return "ID: '" + m_ID + "' Title: '" + m_Title + "' Loading: '" + m_Loading + "' Range: [" + m_Range.from + "," +
                   m_Range.count + "] MaxRange: '" + m_MaxRange + "' Scores: '" + m_Scores.Length + "' UserScope: '" +
                   m_UserScope + "' TimeScope: '" + m_TimeScope + "' UserFilter: '" + m_UserIDs.Length + "'";
        }
    }
}

using System;

namespace OvanaEngine.SocialPlatforms
{
    // One achievement of the local player and its progress.
    public class Achievement : IAchievement
    {
        internal const string DefaultID = "unknown";

        string m_ID;
        bool m_Completed;
        bool m_Hidden;
        DateTime m_LastReportedDate;
        double m_PercentCompleted;

        public Achievement(string id, double percentCompleted, bool completed, bool hidden, DateTime lastReportedDate)
        {
            m_ID = id;
            m_PercentCompleted = percentCompleted;
            m_Completed = completed;
            m_Hidden = hidden;
            m_LastReportedDate = lastReportedDate;
        }

        public Achievement(string id, double percent)
        {
            m_ID = id;
            m_PercentCompleted = percent;
            m_Completed = false;
            m_Hidden = false;
            m_LastReportedDate = DateTime.MinValue;
        }

        public Achievement() : this(DefaultID, 0.0)
        {
        }

        public string id
        {
            get { return m_ID; }
            set { m_ID = value; }
        }

        public double percentCompleted
        {
            get { return m_PercentCompleted; }
            set { m_PercentCompleted = value; }
        }

        public bool completed
        {
            get { return m_Completed; }
        }

        public bool hidden
        {
            get { return m_Hidden; }
        }

        public DateTime lastReportedDate
        {
            get { return m_LastReportedDate; }
        }

        public override string ToString()
        {
            return id + UserProfile.Separator + percentCompleted + UserProfile.Separator + completed + UserProfile.Separator +
                   hidden + UserProfile.Separator + lastReportedDate;
        }
    }

    // What an achievement is, as the platform describes it.
    public class AchievementDescription : IAchievementDescription
    {
        string m_Title;
        Texture2D m_Image;
        string m_AchievedDescription;
        string m_UnachievedDescription;
        string m_ID;
        bool m_Hidden;
        int m_Points;

        public AchievementDescription(string id, string title, Texture2D image, string achievedDescription,
                                      string unachievedDescription, bool hidden, int points)
        {
            m_ID = id;
            m_Title = title;
            m_Image = image;
            m_AchievedDescription = achievedDescription;
            m_UnachievedDescription = unachievedDescription;
            m_Hidden = hidden;
            m_Points = points;
        }

        public void SetImage(Texture2D image)
        {
            m_Image = image;
        }

        public string id
        {
            get { return m_ID; }
            set { m_ID = value; }
        }

        public string title
        {
            get { return m_Title; }
        }

        public Texture2D image
        {
            get { return m_Image; }
        }

        public string achievedDescription
        {
            get { return m_AchievedDescription; }
        }

        public string unachievedDescription
        {
            get { return m_UnachievedDescription; }
        }

        public bool hidden
        {
            get { return m_Hidden; }
        }

        public int points
        {
            get { return m_Points; }
        }

        public override string ToString()
        {
            return id + UserProfile.Separator + title + UserProfile.Separator + achievedDescription + UserProfile.Separator +
                   unachievedDescription + UserProfile.Separator + points + UserProfile.Separator + hidden;
        }
    }
}

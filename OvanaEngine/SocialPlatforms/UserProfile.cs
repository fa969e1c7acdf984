using System;

namespace OvanaEngine.SocialPlatforms
{
    // A player as the platform describes one.
    public class UserProfile : IUserProfile
    {
        // The id every new profile has until the platform fills it.
        internal const string DefaultID = "0";
        internal const string DefaultName = "Uninitialized";
        internal const string Separator = " - ";

        protected string m_UserName;
        protected string m_ID;
        protected Texture2D m_Image;
        protected bool m_IsFriend;
        protected UserState m_State;

        public UserProfile()
        {
            m_UserName = DefaultName;
            m_ID = DefaultID;
            m_IsFriend = false;
            m_State = UserState.Offline;
            m_Image = new Texture2D(32, 32);
        }

        public UserProfile(string name, string id, bool friend, UserState state, Texture2D image)
        {
            m_UserName = name;
            m_ID = id;
            m_IsFriend = friend;
            m_State = state;
            m_Image = image;
        }

        public string userName
        {
            get { return m_UserName; }
        }

        public string id
        {
            get { return m_ID; }
        }

        public bool isFriend
        {
            get { return m_IsFriend; }
        }

        public UserState state
        {
            get { return m_State; }
        }

        public Texture2D image
        {
            get { return m_Image; }
        }

        public void SetUserName(string name)
        {
            m_UserName = name;
        }

        public void SetUserID(string id)
        {
            m_ID = id;
        }

        public void SetImage(Texture2D image)
        {
            m_Image = image;
        }

        public override string ToString()
        {
            return id + Separator + userName + Separator + isFriend + Separator + state;
        }
    }

    // The player of this device.
    public class LocalUser : UserProfile, ILocalUser
    {
        IUserProfile[] m_Friends;
        bool m_Authenticated;
        bool m_Underage;

        public LocalUser()
        {
            m_Friends = new UserProfile[0];
            m_Authenticated = false;
            m_Underage = false;
        }

        public void Authenticate(Action<bool> callback)
        {
            Social.Active.Authenticate(this, callback);
        }

        public bool authenticated
        {
            get { return m_Authenticated; }
        }

        public bool underage
        {
            get { return m_Underage; }
        }

        public IUserProfile[] friends
        {
            get { return m_Friends; }
        }

        public void SetFriends(IUserProfile[] friends)
        {
            m_Friends = friends;
        }

        public void SetAuthenticated(bool value)
        {
            m_Authenticated = value;
        }

        public void SetUnderage(bool value)
        {
            m_Underage = value;
        }
    }
}

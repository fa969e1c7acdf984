using System.Collections.Generic;
using OvanaEngine;

// Named groups of objects that hear a message together: Broadcast (name)
// sends every member of the group of that name the message of that same
// name. Groups are authored or registered by code; registering a name
// again adds only the members its list lacks.
public class MessageGroups : MonoBehaviour
{
    public List<MessageGroup> groups = new List<MessageGroup>();
    // 1: the receiver is not required.
    public int messageOptions = (int)SendMessageOptions.DontRequireReceiver;
    // The registered lists are the groups' own, so adding to one adds to its group.
    internal readonly Dictionary<string, List<GameObject>> membersByName = new Dictionary<string, List<GameObject>>();

    // Before any Start, so that code registering in its own Start meets the
    // authored groups. Of two authored groups with one name the first is
    // registered and the second left out, with a warning.
    void Awake()
    {
        for (int i = 0; i < groups.Count; ++i)
        {
            MessageGroup group = groups[i];
            if (membersByName.ContainsKey(group.name))
            {
                GameLog.warning(string.Format(GameConstants.Logs.DuplicateGroup, name, group.name));
                continue;
            }
            membersByName.Add(group.name, group.members);
        }
    }

    // A new name: the group joins the groups, true. A registered name: each
    // member the registered list lacks is appended; true when any was.
    public bool AddGroup(MessageGroup group)
    {
        List<GameObject> registered;
        if (!membersByName.TryGetValue(group.name, out registered))
        {
            groups.Add(group);
            membersByName.Add(group.name, group.members);
            return true;
        }
        bool appended = false;
        for (int i = 0; i < group.members.Count; ++i)
        {
            GameObject member = group.members[i];
            if (!registered.Contains(member))
            {
                registered.Add(member);
                appended = true;
            }
        }
        return appended;
    }

    public bool Register(string groupName, IEnumerable<GameObject> members)
    {
        return AddGroup(new MessageGroup(groupName, members));
    }

    // Nothing for a name not registered.
    public void Broadcast(string groupName)
    {
        List<GameObject> members;
        if (!membersByName.TryGetValue(groupName, out members))
            return;
        for (int i = 0; i < members.Count; ++i)
            members[i].SendMessage(groupName, null, (SendMessageOptions)messageOptions);
    }
}

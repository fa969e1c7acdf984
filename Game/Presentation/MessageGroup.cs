using System;
using System.Collections.Generic;
using OvanaEngine;

// A named list of game objects that MessageGroups sends a message to.
[Serializable]
public class MessageGroup
{
    public string name = "";
    public List<GameObject> members = new List<GameObject>();

    public MessageGroup()
    {
    }

    // The members are copied into a list of the group's own.
    public MessageGroup(string name, IEnumerable<GameObject> members)
    {
        this.name = name;
        this.members = new List<GameObject>(members);
    }
}

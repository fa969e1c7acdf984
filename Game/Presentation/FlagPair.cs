using System;

// Two switches of content's, both on unless authored off; a record with no
// behaviour of its own.
[Serializable]
public class FlagPair
{
    public bool first = true;
    public bool second = true;
}

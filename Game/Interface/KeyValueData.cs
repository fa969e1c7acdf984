using System;
using System.Collections;
using System.Collections.Generic;

// Values by name from a JSON document whose root is an object.
public class KeyValueData
{
    public Dictionary<string, object> values;

    public KeyValueData()
    {
        values = new Dictionary<string, object>();
    }

    // The root object's members; a document that is no object, or does not
    // read, is logged with its whole text, keeping what was copied before.
    public KeyValueData(string text)
    {
        values = new Dictionary<string, object>();
        try
        {
            Hashtable members = JsonCodec.Decode(text) as Hashtable;
            if (members == null)
            {
                GameLog.info(GameConstants.Logs.KeyValueDataFailed + text);
                return;
            }
            foreach (DictionaryEntry entry in members)
                values[(string)entry.Key] = entry.Value;
        }
        catch (Exception e)
        {
            if (!(e is FormatException || e is OverflowException || e is ArgumentOutOfRangeException))
                throw;
            GameLog.info(GameConstants.Logs.KeyValueDataFailed + text);
        }
    }

    // The value under the name when it is of the requested type, else the
    // default. Numbers are stored as floats, so an int request of a number
    // gives the default; a stored null gives null for a reference type.
    public T Get<T>(string name, T defaultValue)
    {
        object value;
        if (name == null || !values.TryGetValue(name, out value))
            return defaultValue;
        if (value == null)
            return default(T) == null ? default(T) : defaultValue;
        return value is T ? (T)value : defaultValue;
    }
}

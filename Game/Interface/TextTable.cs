using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using OvanaEngine;

// One language's texts by key, read from a text table document: a root
// object with two header members (not read) and an object of texts, each
// a string or null. Texts may hold numbered placeholders that Format fills.
public class TextTable
{
    // Null until a document has been read.
    public Dictionary<string, string> texts;

    // An empty table, for tools and tests that read a document by Parse.
    internal TextTable()
    {
    }

    // Reads the text asset's document (under an empty name); raises for
    // any other asset and for an invalid document.
    public TextTable(Object asset)
    {
        TextAsset textAsset = asset as TextAsset;
        if (textAsset == null)
            throw new GameDataException(GameConstants.Logs.NotTextAsset);
        Parse(textAsset.text, "");
    }

    // An empty string for a null key, the key itself when it has no entry.
    public string Get(string key)
    {
        if (key == null)
            return "";
        string text;
        if (texts == null || !texts.TryGetValue(key, out text))
            return key;
        return text;
    }

    // The key's text with placeholder i + 1 replaced by argument i, in
    // argument order, so a later placeholder inside an earlier argument is
    // replaced too; placeholders past the arguments stay.
    public string Format(string key, IList<string> arguments)
    {
        StringBuilder builder = new StringBuilder(Get(key));
        int count = arguments != null ? arguments.Count : 0;
        for (int i = 0; i < count; ++i)
        {
            string placeholder = GameConstants.Resources.PlaceholderOpening + (i + 1).ToString(CultureInfo.InvariantCulture) +
                                 GameConstants.Resources.PlaceholderClosing;
            builder.Replace(placeholder, arguments[i] ?? "");
        }
        return builder.ToString();
    }

    // Fills the texts from the document; an invalid one is logged with the
    // name and the whole text and raised, and the table keeps no texts.
    public void Parse(string text, string name)
    {
        Hashtable document = ValidateDocument(text);
        if (document == null)
        {
            string message = GameConstants.Logs.InvalidTextTable + name + GameConstants.Logs.InvalidTextTableText +
                             text + GameConstants.Logs.InvalidTextTableEnd;
            GameLog.info(message);
            throw new GameDataException(message);
        }
        // The document is read, but a container inside it failed and was
        // taken as null, which can hide the texts after it.
        if (JsonCodec.NestedErrorPosition >= 0)
            GameLog.warning(string.Format(GameConstants.Logs.NestedValueFailed, name, JsonCodec.NestedErrorPosition));
        texts = ToDictionary(document[GameConstants.Resources.TableTextsMember]);
    }

    // The decoded document when it is an object with the three members and
    // an object of texts, else null.
    public static Hashtable ValidateDocument(string text)
    {
        object value = JsonCodec.Decode(text);
        if (value == null)
        {
            GameLog.error(GameConstants.Logs.EmptyTextTable);
            return null;
        }
        Hashtable document = value as Hashtable;
        if (document == null || !document.ContainsKey(GameConstants.Resources.TableLanguageMember) ||
            !document.ContainsKey(GameConstants.Resources.TableVersionMember) ||
            !(document[GameConstants.Resources.TableTextsMember] is Hashtable))
            return null;
        return document;
    }

    // A new dictionary of the texts object's members; a value that is not a
    // string or null raises the type error.
    public static Dictionary<string, string> ToDictionary(object textsMember)
    {
        Hashtable members = (Hashtable)textsMember;
        Dictionary<string, string> result = new Dictionary<string, string>(members.Count);
        foreach (DictionaryEntry entry in members)
        {
            if (entry.Value != null && !(entry.Value is string))
                throw new GameDataException(string.Format(GameConstants.Logs.TextNotString, entry.Key,
                                                          entry.Value.GetType().Name));
            result[(string)entry.Key] = (string)entry.Value;
        }
        return result;
    }
}

using System;
using System.Collections;
using System.Globalization;
using System.Text;

// The JSON reader and writer of the game's documents: a text becomes a tree
// of hash tables (objects), array lists (arrays), strings, boxed
// single-precision floats, booleans and nulls, and such a tree becomes text.
// Its leniencies are the file format of every document the game reads:
// commas are skipped wherever they stand, keywords are matched on their
// first letters, a failed nested container is taken as null, and only the
// first value of a text is read.
//
// Sections: state and diagnostics; decoding; tokens; values; strings and
// numbers; encoding.
public static class JsonCodec
{
    // ---- State and diagnostics ----------------------------------------------------------
    sealed class State
    {
        // The text of the last decode.
        public string lastText = "";
        // -1 after a successful decode, else where reading stopped.
        public int errorPosition = -1;
        // The line count when the last failed decode ended.
        public int errorLine = -1;
        // Where the first failed nested container stopped in the last
        // decode (-1: none). Such a failure leaves the decode successful, so
        // callers that must not lose content silently read it.
        public int nestedErrorPosition = -1;
    }

    static readonly State instance = new State();

    // Line feeds passed by the white-space skipping in the current decode;
    // a line feed is counted once for every pass over it.
    static int lineCount;

    // Each bracket recurses: past this many open containers the decode fails
    // at the bracket, where the process would otherwise run out of stack.
    internal const int MaxDepth = 512;
    static int depth;
    static int tooDeepPosition = -1;

    // The characters a number is made of, handed to the float parser as a run.
    const string NumberCharacters = "0123456789+-.eE";
    const NumberStyles NumberStyle = NumberStyles.Float | NumberStyles.AllowThousands;
    // Between the members of an object and the elements of an array.
    const string Separator = ", ";
    // How much of the text ErrorContext shows on each side of the error.
    const int ContextRadius = 45;

    static readonly object BoxedTrue = true;
    static readonly object BoxedFalse = false;

    public static bool LastDecodeSucceeded
    {
        get { return instance.errorPosition == -1; }
    }

    public static int ErrorPosition
    {
        get { return instance.errorPosition; }
    }

    public static int ErrorLine
    {
        get { return instance.errorLine; }
    }

    public static int NestedErrorPosition
    {
        get { return instance.nestedErrorPosition; }
    }

    // Up to 91 characters of the last text around the error; empty after a success.
    public static string ErrorContext
    {
        get
        {
            string text = instance.lastText;
            if (instance.errorPosition == -1 || text == null)
                return "";
            int start = Math.Max(0, instance.errorPosition - ContextRadius);
            int end = Math.Min(instance.errorPosition + ContextRadius, text.Length - 1);
            return end < start ? "" : text.Substring(start, end - start + 1);
        }
    }

    // ---- Decoding --------------------------------------------------------------------------
    // The first value of the text, or null: a failure (see LastDecodeSucceeded)
    // or the literal null, which counts as one. A malformed \u escape or
    // number raises the parser's FormatException, OverflowException or
    // ArgumentOutOfRangeException, leaving the error fields as they were.
    public static object Decode(string text)
    {
        instance.lastText = text;
        if (text == null)
            return null;
        int index = 0;
        lineCount = 0;
        depth = 0;
        tooDeepPosition = -1;
        instance.nestedErrorPosition = -1;
        bool success = true;
        object value = ReadValue(text, ref index, ref success);
        if (success && value != null)
        {
            instance.errorPosition = -1;
        }
        else
        {
            instance.errorPosition = tooDeepPosition >= 0 ? tooDeepPosition : index;
            instance.errorLine = lineCount;
        }
        return value;
    }

    // ---- Tokens ----------------------------------------------------------------------------
    static void SkipWhitespace(string text, ref int index)
    {
        while (index < text.Length)
        {
            char c = text[index];
            if (c == '\n')
                ++lineCount;
            if (!char.IsWhiteSpace(c) && c != '\uFEFF')
                return;
            ++index;
        }
    }

    static JsonToken PeekToken(string text, int index)
    {
        return ReadToken(text, ref index);
    }

    // Consumes a punctuation token whole, only the first character of a
    // string or a number, and a keyword by its letters alone.
    static JsonToken ReadToken(string text, ref int index)
    {
        SkipWhitespace(text, ref index);
        if (index == text.Length)
            return JsonToken.None;
        char c = text[index];
        ++index;
        switch (c)
        {
            case '{': return JsonToken.ObjectStart;
            case '}': return JsonToken.ObjectEnd;
            case '[': return JsonToken.ArrayStart;
            case ']': return JsonToken.ArrayEnd;
            case ',': return JsonToken.Comma;
            case ':': return JsonToken.Colon;
            case '"': return JsonToken.String;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return JsonToken.Number;
        --index;
        if (Matches(text, index, "false"))
        {
            index += 5;
            return JsonToken.False;
        }
        if (Matches(text, index, "true"))
        {
            index += 4;
            return JsonToken.True;
        }
        if (Matches(text, index, "null"))
        {
            index += 4;
            return JsonToken.Null;
        }
        return JsonToken.None;
    }

    static bool Matches(string text, int index, string keyword)
    {
        return text.Length - index >= keyword.Length && string.CompareOrdinal(text, index, keyword, 0, keyword.Length) == 0;
    }

    // ---- Values ----------------------------------------------------------------------------
    // Clears success on an unexpected token; a failed nested container
    // leaves it as it was and gives null, unless it failed by nesting too deep.
    static object ReadValue(string text, ref int index, ref bool success)
    {
        switch (PeekToken(text, index))
        {
            case JsonToken.String:
                return ReadString(text, ref index);
            case JsonToken.Number:
                return ReadNumber(text, ref index);
            case JsonToken.ObjectStart:
            case JsonToken.ArrayStart:
                return ReadContainer(text, ref index, ref success);
            case JsonToken.True:
                ReadToken(text, ref index);
                return BoxedTrue;
            case JsonToken.False:
                ReadToken(text, ref index);
                return BoxedFalse;
            case JsonToken.Null:
                ReadToken(text, ref index);
                return null;
            default:
                success = false;
                return null;
        }
    }

    static object ReadContainer(string text, ref int index, ref bool success)
    {
        object container = PeekToken(text, index) == JsonToken.ObjectStart ? ReadObject(text, ref index)
                                                                            : (object)ReadArray(text, ref index);
        if (container != null)
            return container;
        if (tooDeepPosition >= 0)
            success = false;
        else if (depth > 0 && instance.nestedErrorPosition < 0)
            instance.nestedErrorPosition = index;
        return null;
    }

    // False, with the bracket's position kept, when one more container would nest too deep.
    static bool Enter(string text, ref int index)
    {
        if (depth >= MaxDepth)
        {
            SkipWhitespace(text, ref index);
            tooDeepPosition = index;
            return false;
        }
        ++depth;
        ReadToken(text, ref index);
        return true;
    }

    // Where a container's reading stands after NextItem.
    enum ItemStep
    {
        Item,   // the next item starts at index
        End,    // the container's closing bracket is read and its depth left
        Broken, // the text ends inside the container
    }

    // Skips the commas before the next item or the closing bracket.
    static ItemStep NextItem(string text, ref int index, JsonToken closing)
    {
        while (true)
        {
            JsonToken next = PeekToken(text, index);
            if (next == JsonToken.None)
                return ItemStep.Broken;
            if (next == JsonToken.Comma)
            {
                ReadToken(text, ref index);
                continue;
            }
            if (next != closing)
                return ItemStep.Item;
            ReadToken(text, ref index);
            --depth;
            return ItemStep.End;
        }
    }

    static Hashtable ReadObject(string text, ref int index)
    {
        if (!Enter(text, ref index))
            return null;
        Hashtable table = new Hashtable();
        ItemStep step;
        while ((step = NextItem(text, ref index, JsonToken.ObjectEnd)) == ItemStep.Item)
        {
            string name = ReadString(text, ref index);
            if (name == null || ReadToken(text, ref index) != JsonToken.Colon)
                break;
            bool success = true;
            object value = ReadValue(text, ref index, ref success);
            if (!success)
                break;
            table[name] = value;
        }
        if (step == ItemStep.End)
            return table;
        --depth;
        return null;
    }

    static ArrayList ReadArray(string text, ref int index)
    {
        if (!Enter(text, ref index))
            return null;
        ArrayList list = new ArrayList();
        ItemStep step;
        while ((step = NextItem(text, ref index, JsonToken.ArrayEnd)) == ItemStep.Item)
        {
            bool success = true;
            object value = ReadValue(text, ref index, ref success);
            if (!success)
                break;
            list.Add(value);
        }
        if (step == ItemStep.End)
            return list;
        --depth;
        return null;
    }

    // ---- Strings and numbers ---------------------------------------------------------------
    // Null when the text ends inside the string. The opening character is
    // taken unexamined, as the format has it.
    static string ReadString(string text, ref int index)
    {
        SkipWhitespace(text, ref index);
        if (index < text.Length)
            ++index;
        StringBuilder builder = new StringBuilder();
        while (index < text.Length)
        {
            char c = text[index++];
            if (c == '"')
                return builder.ToString();
            if (c != '\\')
            {
                builder.Append(c);
                continue;
            }
            if (index == text.Length)
                break;
            c = text[index++];
            switch (c)
            {
                case '"':
                case '\\':
                case '/':
                    builder.Append(c);
                    break;
                case 'b': builder.Append('\b'); break;
                case 'f': builder.Append('\f'); break;
                case 'n': builder.Append('\n'); break;
                case 'r': builder.Append('\r'); break;
                case 't': builder.Append('\t'); break;
                case 'u':
                    if (text.Length - index < 4)
                        return null;
                    AppendEscapedCode(text, ref index, builder);
                    break;
            }
        }
        return null;
    }

    // The four characters at index as a hexadecimal code. A high surrogate
    // directly followed by the escape of a low one is the pair; any other
    // half of a pair raises ArgumentOutOfRangeException.
    static void AppendEscapedCode(string text, ref int index, StringBuilder builder)
    {
        int code = int.Parse(text.Substring(index, 4), NumberStyles.HexNumber, CultureInfo.InvariantCulture);
        index += 4;
        if (code >= 0xD800 && code <= 0xDBFF && text.Length - index >= 6 && text[index] == '\\' && text[index + 1] == 'u')
        {
            int low;
            if (int.TryParse(text.Substring(index + 2, 4), NumberStyles.HexNumber, CultureInfo.InvariantCulture, out low) &&
                low >= 0xDC00 && low <= 0xDFFF)
            {
                builder.Append((char)code).Append((char)low);
                index += 6;
                return;
            }
        }
        builder.Append(char.ConvertFromUtf32(code));
    }

    static object ReadNumber(string text, ref int index)
    {
        SkipWhitespace(text, ref index);
        int end = FindNumberEnd(text, index);
        string digits = text.Substring(index, end - index);
        index = end;
        return float.Parse(digits, NumberStyle, CultureInfo.InvariantCulture);
    }

    static int FindNumberEnd(string text, int index)
    {
        while (index < text.Length && NumberCharacters.IndexOf(text[index]) >= 0)
            ++index;
        return index;
    }

    // ---- Encoding --------------------------------------------------------------------------
    // The JSON text of the tree, or null when some value in it cannot be
    // written (or it nests deeper than a decode reads, as a list that holds
    // itself does).
    public static string Encode(object value)
    {
        StringBuilder builder = new StringBuilder(2000);
        return WriteValue(value, builder, 0) ? builder.ToString() : null;
    }

    // True when the value's text form reads as a number.
    public static bool IsNumber(object value)
    {
        float unused;
        return float.TryParse(Convert.ToString(value, CultureInfo.InvariantCulture), NumberStyle,
                              CultureInfo.InvariantCulture, out unused);
    }

    static bool WriteValue(object value, StringBuilder builder, int level)
    {
        string text = value as string;
        if (text != null)
            return WriteString(text, builder);
        if (value is Hashtable || value is ArrayList)
            return WriteContainer(value, builder, level);
        if (value == null)
        {
            builder.Append("null");
            return true;
        }
        if (IsNumber(value))
        {
            WriteNumber(ToSingle(value), builder);
            return true;
        }
        if (value is bool)
        {
            builder.Append((bool)value ? "true" : "false");
            return true;
        }
        return false;
    }

    // A number type converts directly: its text form may hold fewer digits
    // than the value. Anything else whose text reads as a number, by the text.
    static float ToSingle(object value)
    {
        TypeCode code = Type.GetTypeCode(value.GetType());
        if (code >= TypeCode.SByte && code <= TypeCode.Decimal)
            return Convert.ToSingle(value, CultureInfo.InvariantCulture);
        return float.Parse(Convert.ToString(value, CultureInfo.InvariantCulture), NumberStyle,
                           CultureInfo.InvariantCulture);
    }

    static bool WriteContainer(object value, StringBuilder builder, int level)
    {
        if (level >= MaxDepth)
            return false;
        Hashtable table = value as Hashtable;
        if (table != null)
            return WriteObject(table, builder, level + 1);
        ArrayList list = value as ArrayList;
        return list != null && WriteArray(list, builder, level + 1);
    }

    static bool WriteObject(Hashtable table, StringBuilder builder, int level)
    {
        builder.Append('{');
        bool first = true;
        foreach (DictionaryEntry entry in table)
        {
            if (!first)
                builder.Append(Separator);
            first = false;
            WriteString(Convert.ToString(entry.Key, CultureInfo.InvariantCulture), builder);
            builder.Append(':');
            if (!WriteValue(entry.Value, builder, level))
                return false;
        }
        builder.Append('}');
        return true;
    }

    static bool WriteArray(ArrayList list, StringBuilder builder, int level)
    {
        builder.Append('[');
        for (int i = 0; i < list.Count; ++i)
        {
            if (i > 0)
                builder.Append(Separator);
            if (!WriteValue(list[i], builder, level))
                return false;
        }
        builder.Append(']');
        return true;
    }

    static bool WriteString(string text, StringBuilder builder)
    {
        builder.Append('"');
        foreach (char c in text)
        {
            switch (c)
            {
                case '"': builder.Append("\\\""); break;
                case '\\': builder.Append("\\\\"); break;
                case '\b': builder.Append("\\b"); break;
                case '\f': builder.Append("\\f"); break;
                case '\n': builder.Append("\\n"); break;
                case '\r': builder.Append("\\r"); break;
                case '\t': builder.Append("\\t"); break;
                default:
                    if (c >= ' ' && c <= '~')
                        builder.Append(c);
                    else
                        builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                    break;
            }
        }
        builder.Append('"');
        return true;
    }

    // The round-trip form: the default form keeps 7 digits, so 16777216
    // would come back as 16777220.
    static void WriteNumber(float number, StringBuilder builder)
    {
        builder.Append(number.ToString("R", CultureInfo.InvariantCulture));
    }
}

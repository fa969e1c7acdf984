// Sections: the sources; the game's reader; the tables; text resources.
#include "DataTools/DataBuilder/Game/GameTextTables.h"

#include <set>
#include <vector>

#include "DataTools/DataBuilder/Game/GameTextSources.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// ---- The sources -------------------------------------------------------------------------------
struct TextTableSource
{
    std::string fileName; // "fr.json"
    std::string text;
};

const char kTableExtension[] = ".json";

bool HasTableExtension(const std::string& name)
{
    // sizeof counts the terminating zero, so one is taken off: ".json" gives 5. The name must be
    // longer than that, so a bare ".json" does not match, and the size test comes first because
    // the subtraction would wrap around for a shorter name.
    const size_t length = sizeof(kTableExtension) - 1;
    return name.size() > length && name.compare(name.size() - length, length, kTableExtension) == 0;
}

std::vector<TextTableSource> BuiltInSources()
{
    std::vector<TextTableSource> sources;
    // Each text is copied by its stored length, not up to a terminating zero.
    for (int i = 0; i < kGameTextSourcesCount; ++i)
        sources.push_back({kGameTextSources[i].fileName,
                           std::string(kGameTextSources[i].text, kGameTextSources[i].length)});
    return sources;
}

// Appends the folder's tables in the sorted order of the path set and skips files with other
// extensions. A folder without tables still succeeds here; the missing default language stops the
// build later. On false, the error names the path that failed and sources may already hold the
// files read before it.
bool FolderSources(const std::string& folder, std::vector<TextTableSource>& sources, std::string& error)
{
    std::set<std::string> paths;
    if (!ListFolder(folder, paths))
    {
        error = "the text tables' folder " + folder + " cannot be read";
        return false;
    }
    for (const std::string& path : paths)
    {
        if (!HasTableExtension(path))
            continue;
        // Only the last path component is kept, because the file name later gives the language,
        // while reading needs the whole path.
        TextTableSource source{LastPathComponent(path), std::string()};
        if (!ReadFileToString(source.text, path))
        {
            error = "the text table " + path + " cannot be read";
            return false;
        }
        sources.push_back(source);
    }
    return true;
}

// ---- The game's reader ---------------------------------------------------------------------------
// The message of a managed exception.
std::string ExceptionMessage(MonoObject* exception)
{
    // Reading Message runs managed code that may itself throw. In that case, or without a message,
    // the class name alone is the answer; otherwise the result looks like "FormatException:
    // details".
    MonoClass* klass = mono_object_get_class(exception);
    MonoProperty* message = mono_class_get_property_from_name(klass, "Message");
    MonoObject* inner = nullptr;
    MonoObject* text = message != nullptr ? mono_property_get_value(message, exception, nullptr, &inner) : nullptr;
    const std::string name = mono_class_get_name(klass);
    return text != nullptr && inner == nullptr ? name + ": " + ScriptingStringToUTF8(reinterpret_cast<MonoString*>(text))
                                               : name;
}

// The game's TextTable and Localization, as the builder calls them.
class GameTextReader
{
public:
    // Looks the members up by name and parameter count, in classes without a namespace. It must
    // succeed before the other methods are called, since they use these members without testing
    // them again. A null image ends in the same error as a missing member.
    bool Find(MonoImage* game, std::string& error)
    {
        m_TableClass = game != nullptr ? mono_class_from_name(game, "", "TextTable") : nullptr;
        MonoClass* localization = game != nullptr ? mono_class_from_name(game, "", "Localization") : nullptr;
        m_Parse = m_TableClass != nullptr ? mono_class_get_method_from_name(m_TableClass, "Parse", 2) : nullptr;
        m_Texts = m_TableClass != nullptr ? mono_class_get_field_from_name(m_TableClass, "texts") : nullptr;
        m_TablePath = localization != nullptr ? mono_class_get_method_from_name(localization, "TablePath", 1) : nullptr;
        if (m_Parse == nullptr || m_Texts == nullptr || m_TablePath == nullptr)
        {
            error = "the game's script image has no TextTable.Parse, TextTable.texts or Localization.TablePath";
            return false;
        }
        return true;
    }

    // A table read from the text, or null with the exception's message.
    MonoObject* Parse(const TextTableSource& source, std::string& error)
    {
        MonoObject* table = mono_object_new(mono_domain_get(), m_TableClass);
        if (table == nullptr)
        {
            error = "no TextTable could be made";
            return nullptr;
        }
        // mono_object_new only allocates the object, so its constructor has to run before Parse is
        // invoked on it.
        InvokeDefaultConstructorLogged(table);
        void* arguments[2] = {CreateScriptingStringWithLength(source.text.data(), int(source.text.size())),
                              CreateScriptingString(source.fileName)};
        MonoObject* exception = nullptr;
        // Parse fills the object it is invoked on, so its return value is ignored. A managed
        // exception arrives through the last argument and becomes the error text.
        mono_runtime_invoke(m_Parse, table, arguments, &exception);
        if (exception != nullptr)
        {
            error = ExceptionMessage(exception);
            return nullptr;
        }
        return table;
    }

    // Whether the read table has an entry for the key.
    bool HasKey(MonoObject* table, const std::string& key)
    {
        MonoObject* texts = mono_field_get_value_object(mono_domain_get(), m_Texts, table);
        if (texts == nullptr)
            return false;
        // ContainsKey is looked up on the class of the object actually held in the field, so the
        // builder does not depend on a particular dictionary type.
        MonoMethod* containsKey = mono_class_get_method_from_name(mono_object_get_class(texts), "ContainsKey", 1);
        void* arguments[1] = {CreateScriptingString(key)};
        MonoObject* exception = nullptr;
        MonoObject* found = containsKey != nullptr ? mono_runtime_invoke(containsKey, texts, arguments, &exception)
                                                   : nullptr;
        // The managed bool comes back boxed. A missing method or an exception counts as a missing
        // key, so the table is refused rather than accepted unchecked.
        return exception == nullptr && found != nullptr && UnboxBoolean(found);
    }

    // Invoked without an instance, as a static method. An exception or a null result gives an
    // empty path, which AddGameTextResource refuses, so the failure still reaches the caller.
    std::string TablePath(const std::string& language)
    {
        void* arguments[1] = {CreateScriptingString(language)};
        MonoObject* exception = nullptr;
        MonoObject* path = mono_runtime_invoke(m_TablePath, nullptr, arguments, &exception);
        return exception == nullptr && path != nullptr ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(path))
                                                       : std::string();
    }

private:
    MonoClass* m_TableClass = nullptr;
    MonoMethod* m_Parse = nullptr;
    MonoClassField* m_Texts = nullptr;
    MonoMethod* m_TablePath = nullptr;
};

// The TextKeys entries: (entry, key).
std::vector<std::pair<std::string, std::string>> TextKeys(const GameConstantsTable& constants)
{
    // The prefix selects the constants, whose values are the keys looked up in the tables. The
    // entry keeps its full name, prefix included, so that an error can point to the constant: an
    // entry TextKeys.Start with the value "title.start" is reported as
    // GameConstants.TextKeys.Start.
    const std::string prefix = "TextKeys.";
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& entry : constants.values)
        if (entry.first.compare(0, prefix.size(), prefix) == 0)
            keys.emplace_back(entry.first, entry.second);
    return keys;
}

// The reason a table cannot be shipped, or "".
std::string CheckTable(GameTextReader& reader, const TextTableSource& source,
                       const std::vector<std::pair<std::string, std::string>>& keys)
{
    const std::string table = "the text table " + source.fileName;
    // Checked before parsing, because Parse turns these bytes into a managed string.
    if (!IsValidUTF8(source.text))
        return table + " is not UTF-8 text";
    std::string error;
    MonoObject* read = reader.Parse(source, error);
    if (read == nullptr)
        return table + " does not read: " + error;
    // Each table must hold all the keys, not just the default language's table; the first missing
    // one ends the check.
    for (const auto& key : keys)
        if (!reader.HasKey(read, key.second))
            return table + " lacks the key \"" + key.second + "\" (GameConstants." + key.first + ")";
    return std::string();
}
} // namespace

// ---- The tables ------------------------------------------------------------------------------
bool AddGameTextTables(GameBuildContext& context, const std::string& file, MonoImage* game,
                       const std::string& folder)
{
    std::string error;
    std::vector<TextTableSource> sources;
    // A given folder replaces the built-in tables entirely; the two sets are not merged.
    if (folder.empty())
        sources = BuiltInSources();
    else if (!FolderSources(folder, sources, error))
    {
        context.Fail(error);
        return false;
    }
    GameTextReader reader;
    if (!reader.Find(game, error))
    {
        context.Fail(error);
        return false;
    }
    const std::string defaultLanguage = context.Constant("Resources.DefaultLanguage");
    // The lookup is judged by context.error, so an error recorded by an earlier step also ends the
    // function here.
    if (!context.error.empty())
        return false;
    const auto keys = TextKeys(context.constants);
    bool hasDefault = false;
    // Each table is stored as soon as it passes, so a false return can leave earlier tables among
    // the resources.
    for (const TextTableSource& source : sources)
    {
        const std::string reason = CheckTable(reader, source, keys);
        if (!reason.empty())
        {
            context.Fail(reason);
            return false;
        }
        // "fr.json" gives the language "fr", which names the asset and is passed to the game's own
        // TablePath. The storage path therefore follows the game's rule instead of a second copy
        // of it kept here.
        const std::string language = PathWithoutExtension(source.fileName);
        hasDefault = hasDefault || language == defaultLanguage;
        if (AddGameTextResource(context, file, reader.TablePath(language), language, source.text) == nullptr)
        {
            context.Fail("the text table " + source.fileName + " could not be stored among the resources");
            return false;
        }
    }
    // Tested after the loop, so it also catches an empty list of sources, for which the loop never
    // runs.
    if (!hasDefault)
    {
        context.Fail("there is no text table " + defaultLanguage + kTableExtension +
                     " for the default language (GameConstants.Resources.DefaultLanguage)");
        return false;
    }
    return true;
}

// ---- Text resources ----------------------------------------------------------------------------
TextAsset* AddGameTextResource(GameBuildContext& context, const std::string& file, const std::string& path,
                               const std::string& name, const std::string& text)
{
    // An empty path is what TablePath gives on failure, so it must not become a resource.
    if (context.resources == nullptr || path.empty())
        return nullptr;
    TextAsset* asset = context.build.Create<TextAsset>();
    if (asset == nullptr)
        return nullptr;
    asset->SetName(name.c_str());
    // The text is stored as given, without parsing. AddGameTextTables checks its tables
    // beforehand, while test scenes use this function to store documents that are deliberately not
    // valid tables.
    asset->SetScriptText(text);
    context.build.GetFiles().AddObject(file, *asset);
    context.resources->AddResource(path, PPtr<Object>(asset));
    return asset;
}

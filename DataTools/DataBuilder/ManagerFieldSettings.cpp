/*
 * Splits a setting's text into class, field and value, finds the field through a type tree built
 * from a live object, and writes the parsed value straight into that object's memory. The field's
 * stored type name picks the writer from a table. A writer parses and checks the whole text before
 * it touches the field, so a refused value leaves the object unchanged. The check of a list
 * applies each setting to a scratch object with the same function that serves a real one.
 */
#include "DataTools/DataBuilder/ManagerFieldSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
bool ParseWhole(const std::string& text, long long minimum, long long maximum, long long& out)
{
    // strtoll would skip leading blanks, so they are refused here. Misplaced signs pass this
    // filter and fail the end check below: "1-2" stops at the second sign, and "-" alone converts
    // nothing.
    if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos)
        return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it, so an ERANGE left by an
    // earlier call would refuse a good value.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < minimum || value > maximum)
        return false;
    out = value;
    return true;
}

// The limits come from T, so the final cast cannot lose bits: for int8_t "127" is written and
// "128" is refused.
template <class T>
bool WriteWhole(void* field, const std::string& text)
{
    long long value = 0;
    if (!ParseWhole(text, static_cast<long long>(std::numeric_limits<T>::min()),
                    static_cast<long long>(std::numeric_limits<T>::max()), value))
        return false;
    *static_cast<T*>(field) = static_cast<T>(value);
    return true;
}

bool WriteFloat(void* field, const std::string& text)
{
    // Keeps out forms that strtof itself accepts, such as "nan", "inf" and hexadecimal "0x1p3".
    if (text.empty() || text.find_first_not_of("+-0123456789.eE") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    // Text such as "1e39" has valid characters but is too large for a float, so the range checks
    // refuse it.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value))
        return false;
    *static_cast<float*>(field) = value;
    return true;
}

bool WriteBool(void* field, const std::string& text)
{
    if (text != "true" && text != "false" && text != "1" && text != "0")
        return false;
    *static_cast<bool*>(field) = text == "true" || text == "1";
    return true;
}

struct FieldWriter
{
    const char* typeName;
    bool (*write)(void* field, const std::string& text);
};

// The stored type names of the fields a setting may write.
const FieldWriter kWriters[] = {
    {"bool", &WriteBool},
    {"SInt8", &WriteWhole<int8_t>},
    {"UInt8", &WriteWhole<uint8_t>},
    {"SInt16", &WriteWhole<int16_t>},
    {"UInt16", &WriteWhole<uint16_t>},
    {"SInt32", &WriteWhole<int32_t>},
    {"int", &WriteWhole<int32_t>},
    {"UInt32", &WriteWhole<uint32_t>},
    {"unsigned int", &WriteWhole<uint32_t>},
    {"float", &WriteFloat},
};

bool IsGlobalManagerClass(const std::string& className)
{
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
        if (className == kManagerSlotClassNames[slot])
            return true;
    return false;
}
} // namespace

bool ParseManagerFieldSetting(const std::string& text, ManagerFieldSetting& setting, std::string& reason)
{
    const size_t dot = text.find('.');
    const size_t equals = text.find('=');
    // The last test asks for at least one character between the dot and the equals sign: "A.b=1"
    // has them at 1 and 3 and passes, "A.=1" has them at 1 and 2 and fails. Only the first dot and
    // first equals sign count, so a value such as "0.5" keeps its dot. An empty value passes here
    // and is refused by the writers.
    if (dot == std::string::npos || equals == std::string::npos || dot == 0 || equals < dot + 2)
    {
        reason = "'" + text + "' is not Class.field=value";
        return false;
    }
    setting.className = text.substr(0, dot);
    setting.field = text.substr(dot + 1, equals - dot - 1);
    setting.value = text.substr(equals + 1);
    return true;
}

bool ApplyManagerFieldSetting(Object& object, const ManagerFieldSetting& setting, std::string& reason)
{
    const std::string name = setting.className + "." + setting.field;
    TypeTree tree;
    // The tree is built from this very object, so the field's direct pointer leads into it and the
    // write below changes the object itself.
    BuildTypeTreeForObject(object, tree);
    const TypeTree* field = TypeTree::FindByPath(tree, setting.field);
    // A field transferred through a temporary has no place in the object.
    if (field == nullptr || field->m_DirectPtr == nullptr || field->m_ByteOffset < 0)
    {
        reason = name + ": no such field";
        return false;
    }
    for (const FieldWriter& writer : kWriters)
    {
        if (field->m_Type != writer.typeName)
            continue;
        if (writer.write(field->m_DirectPtr, setting.value))
            return true;
        reason = name + ": '" + setting.value + "' is not a value of type " + field->m_Type;
        return false;
    }
    reason = name + ": a field of type " + field->m_Type + " cannot be set";
    return false;
}

bool CheckManagerFieldSettings(const std::vector<ManagerFieldSetting>& settings, std::string& reason)
{
    for (const ManagerFieldSetting& setting : settings)
    {
        const RTTI* rtti = ClassIDToRTTI(StringToClassID(setting.className));
        if (rtti == nullptr || rtti->isAbstract || !IsGlobalManagerClass(setting.className))
        {
            reason = setting.className + "." + setting.field + ": " + setting.className +
                     " is not a global manager this builder writes";
            return false;
        }
        // Each setting gets an object of its own, so an earlier setting cannot influence how a
        // later one is judged.
        Object* scratch = CreateObjectFromClassID(rtti->classID, 0, kMemBaseObject, kCreateAndRegister);
        if (scratch == nullptr)
        {
            reason = setting.className + " cannot be made";
            return false;
        }
        scratch->Reset();
        const bool applied = ApplyManagerFieldSetting(*scratch, setting, reason);
        // Destroyed before the result is looked at, so a refused setting leaves no scratch object
        // behind either.
        DestroyEngineObject(scratch);
        if (!applied)
            return false;
    }
    return true;
}

#pragma once
// The text a recording GL function table keeps for one call:
// "glName(arguments)", numbers in decimal, strings as written, booleans as
// 0 or 1, other pointers as "ptr".

#include <sstream>
#include <string>
#include <type_traits>

template <class T>
void AppendGLCallArgument(std::ostringstream& out, T value)
{
    if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
        out << (value != nullptr ? value : "null");
    else if constexpr (std::is_pointer_v<T>)
        out << "ptr";
    else if constexpr (std::is_same_v<T, unsigned char>)
        out << int(value);
    else
        out << value;
}

template <class... Args>
std::string FormatGLCall(const char* name, Args... args)
{
    std::ostringstream out;
    out << name << "(";
    bool first = true;
    ((out << (first ? "" : ", "), AppendGLCallArgument(out, args), first = false), ...);
    out << ")";
    return out.str();
}

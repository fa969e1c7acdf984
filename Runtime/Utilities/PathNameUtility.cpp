/*
 * Joins and cuts path names by searching for the last '/' or '.' in the string. Nothing is
 * normalised: "..", doubled slashes and trailing slashes are taken as they stand. Results are new
 * strings; the separator conversion edits its argument in place.
 */
#include "Runtime/Utilities/PathNameUtility.h"

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string AppendPathName(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aEndsWithSlash = a.back() == '/';
    const bool bStartsWithSlash = b.front() == '/';
    std::string result = a;
    // "a/" and "/b" give "a/b": the copy of b starts at its second character.
    if (aEndsWithSlash && bStartsWithSlash)
        result.append(b, 1, std::string::npos);
    else
    {
        if (!aEndsWithSlash && !bStartsWithSlash)
            result += '/';
        result += b;
    }
    return result;
}

std::string AppendPathExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + "." + extension;
}

std::string LastPathComponent(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    // "a/b/" gives an empty string, since nothing follows the last slash.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathWithoutLastComponent(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    // "/a" gives an empty string too, just like a path without a slash.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string PathWithoutExtension(const std::string& path)
{
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos)
        return path;
    const std::string::size_type slash = path.rfind('/');
    // In "a.b/c" the dot belongs to a directory, so the path is kept whole.
    if (slash != std::string::npos && dot < slash)
        return path;
    return path.substr(0, dot);
}

void ConvertSeparatorsToForwardSlash(std::string& path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
}

void ConvertSeparatorsToPlatform(std::string&)
{
    // '/' already is this platform's separator.
}

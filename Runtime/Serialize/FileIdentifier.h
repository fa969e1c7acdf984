#pragma once
// What a serialized file's external reference names: another file, by path
// name (the player's only key), with the type word and GUID the format carries.

#include <cstdint>
#include <string>

struct FileIdentifier
{
    std::string pathName;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};

    FileIdentifier() = default;
    explicit FileIdentifier(const std::string& path, int32_t fileType = 0) : pathName(path), type(fileType) {}
};

// A serialized file's own record of a referenced file has the same fields.
using ExternalReference = FileIdentifier;
